#pragma once
// The inner loops of compositing, in one set per instruction set:
//   Portable  one pixel at a time in plain C++ (the reference),
//   Sse2      four pixels at a time (every x86-64 processor),
//   Avx2      eight pixels at a time, where the processor has it.
// Every set gives the same bytes; they differ only in speed. Drawing starts
// on the fastest set available; the environment variable SWFVIEW_KERNELS
// (portable, sse2 or avx2) names another when the program starts, and tests
// switch with SetKernelSetForTesting. This is the only place that chooses.
#include <cstdint>

namespace vec {

enum class KernelSet : uint8_t { Portable, Sse2, Avx2 };

inline constexpr KernelSet kAllKernelSets[] = {KernelSet::Portable, KernelSet::Sse2,
                                               KernelSet::Avx2};

struct Kernels {
  // dst[i] = colour scaled by coverage over dst[i], for i < n; the coverage
  // is cover[i], or `constant` when cover is null. `colour` is premultiplied.
  void (*solid)(uint32_t* dst, int n, uint32_t colour, const uint8_t* cover, uint32_t constant);
  // The same with a premultiplied source pixel for each destination pixel.
  void (*span)(uint32_t* dst, const uint32_t* src, int n, const uint8_t* cover, uint32_t constant);
  // out[i] = the bilinear blend of the four pixels around a point: with
  // lerp(a, b, w) = (a (256 - w) + b w + 128) >> 8 on each channel,
  // lerp(lerp(t00, t10, fx), lerp(t01, t11, fx), fy), each tap[k][i] and
  // fx[i], fy[i] (0..255) for i < n.
  void (*bilinear)(const uint32_t* const tap[4], const uint8_t* fx, const uint8_t* fy, int n,
                   uint32_t* out);
};

const char* KernelSetName(KernelSet set);  // "portable", "sse2", "avx2"
// Whether this build and this processor can run the set (Portable always).
bool KernelSetAvailable(KernelSet set);
KernelSet ActiveKernelSet();
const Kernels& ActiveKernels();
// Makes drawing use `set`; false, changing nothing, when it is not available.
bool SetKernelSetForTesting(KernelSet set);

}  // namespace vec
