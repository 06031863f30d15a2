#include "base/kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

bool ProcessorHasAVX2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The compiler's check also asks the system whether it saves the AVX
  // registers across task switches.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The set named by SWFVIEW_KERNELS when it is set and available, else the
// fastest.
KernelSet StartingSet() {
  if (const char* name = std::getenv("SWFVIEW_KERNELS")) {
    for (KernelSet s : kAllKernelSets) {
      if (std::strcmp(name, KernelSetName(s)) == 0 && KernelSetAvailable(s)) return s;
    }
  }
  return BestKernelSet();
}

std::atomic<KernelSet>& Active() {
  static std::atomic<KernelSet> active{StartingSet()};
  return active;
}

}  // namespace

const char* KernelSetName(KernelSet set) {
  switch (set) {
    case KernelSet::Portable:
      return "portable";
    case KernelSet::SSE2:
      return "sse2";
    case KernelSet::AVX2:
      return "avx2";
  }
  return "portable";
}

bool KernelSetAvailable(KernelSet set) {
  switch (set) {
    case KernelSet::Portable:
      return true;
    case KernelSet::SSE2:
#if defined(__x86_64__) && defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case KernelSet::AVX2: {
      static const bool available = KernelSetAvailable(KernelSet::SSE2) && ProcessorHasAVX2();
      return available;
    }
  }
  return false;
}

KernelSet BestKernelSet() {
  if (KernelSetAvailable(KernelSet::AVX2)) return KernelSet::AVX2;
  if (KernelSetAvailable(KernelSet::SSE2)) return KernelSet::SSE2;
  return KernelSet::Portable;
}

KernelSet ActiveKernelSet() { return Active().load(std::memory_order_relaxed); }

bool SetKernelSet(KernelSet set) {
  if (!KernelSetAvailable(set)) return false;
  Active().store(set, std::memory_order_relaxed);
  return true;
}
