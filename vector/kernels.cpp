/*
 * Picks the set of compositing kernels at run time and hands out its table. The first use of
 * Active() settles the choice, from the environment variable if it names an available set and
 * otherwise from the best set the processor runs; later calls just read the stored value, which
 * SetKernelSetForTesting can replace.
 */
#include "vector/kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "vector/composite_kernels.h"

namespace vec {

namespace {

bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Fills in the processor data the next call reads, even if static initialisation gets here
  // first.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

KernelSet Best() {
  if (KernelSetAvailable(KernelSet::Avx2)) return KernelSet::Avx2;
  if (KernelSetAvailable(KernelSet::Sse2)) return KernelSet::Sse2;
  return KernelSet::Portable;
}

KernelSet StartingSet() {
  if (const char* name = std::getenv("SWFVIEW_KERNELS")) {
    for (KernelSet s : kAllKernelSets) {
      // An unknown or unavailable name falls through to Best().
      if (std::strcmp(name, KernelSetName(s)) == 0 && KernelSetAvailable(s)) return s;
    }
  }
  return Best();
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
    case KernelSet::Sse2:
      return "sse2";
    case KernelSet::Avx2:
      return "avx2";
  }
  return "portable";
}

bool KernelSetAvailable(KernelSet set) {
  switch (set) {
    case KernelSet::Portable:
      return true;
    case KernelSet::Sse2:
#if defined(__x86_64__) && defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case KernelSet::Avx2: {
      static const bool available = KernelSetAvailable(KernelSet::Sse2) && CpuHasAvx2();
      return available;
    }
  }
  return false;
}

// Relaxed order is enough, as the value selects constant tables and publishes no other data.
KernelSet ActiveKernelSet() { return Active().load(std::memory_order_relaxed); }

const Kernels& ActiveKernels() {
  switch (ActiveKernelSet()) {
#if defined(__x86_64__) && defined(__SSE2__)
    case KernelSet::Sse2:
      return kSse2Kernels;
    case KernelSet::Avx2:
      return kAvx2Kernels;
#endif
    default:
      return kPortableKernels;
  }
}

bool SetKernelSetForTesting(KernelSet set) {
  if (!KernelSetAvailable(set)) return false;
  Active().store(set, std::memory_order_relaxed);
  return true;
}

}  // namespace vec
