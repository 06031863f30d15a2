#pragma once
// The CPU kernel sets. Every inner loop with SIMD versions (the JPEG
// decoder's transforms and colour conversion, the device's span kernels)
// comes in the same three sets, each giving the same results to the bit;
// they differ only in speed:
//   Portable  plain C++ (the reference the others are tested against),
//   SSE2      four lanes (every x86-64 processor),
//   AVX2      eight lanes, where the processor has it.
// The fastest set this build and processor offer runs by default. The
// environment variable SWFVIEW_KERNELS (portable, sse2 or avx2) chooses
// another when the program starts; tests and benchmarks switch with
// SetKernelSet, or for a scope with ScopedKernelSet. Code that runs a long
// loop reads ActiveKernelSet once before it and keeps that set throughout.

#include <ostream>

enum class KernelSet { Portable, SSE2, AVX2 };

inline constexpr KernelSet kAllKernelSets[] = {KernelSet::Portable, KernelSet::SSE2,
                                               KernelSet::AVX2};

// "portable", "sse2" or "avx2".
const char* KernelSetName(KernelSet set);

// Whether this build and this processor can run the set (Portable always).
bool KernelSetAvailable(KernelSet set);

// The fastest available set.
KernelSet BestKernelSet();

// The set in use now.
KernelSet ActiveKernelSet();

// Makes `set` the one in use; false, changing nothing, when it is not
// available here.
bool SetKernelSet(KernelSet set);

// Runs a scope on one kernel set and puts the previous one back after it.
class ScopedKernelSet {
 public:
  explicit ScopedKernelSet(KernelSet set) : previous_(ActiveKernelSet()), ok_(SetKernelSet(set)) {}
  ~ScopedKernelSet() { SetKernelSet(previous_); }
  ScopedKernelSet(const ScopedKernelSet&) = delete;
  ScopedKernelSet& operator=(const ScopedKernelSet&) = delete;

  // Whether the set is available here (and so in use).
  bool ok() const { return ok_; }

 private:
  KernelSet previous_;
  bool ok_;
};

// Test names and messages show the set's name.
inline void PrintTo(KernelSet set, std::ostream* os) { *os << KernelSetName(set); }
