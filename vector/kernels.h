#pragma once
// The inner loops of compositing, in one table per CPU kernel set
// (base/kernels.h): Portable one pixel at a time in plain C++ (the
// reference), SSE2 four pixels at a time, AVX2 eight. Every set gives the
// same bytes; they differ only in speed. The set in use is the one
// base/kernels.h chooses (SWFVIEW_KERNELS, SetKernelSet, ScopedKernelSet).
#include <cstdint>

#include "base/kernels.h"
#include "vector/paint.h"

namespace vec {

// A row of a radial gradient: pixel x + i (i >= 0) is at gx = gx0 + (x + i) a,
// gy = gy0 + (x + i) b in the gradient square, which `ramp` (256 entries)
// colours under `spread`.
struct RadialRow {
  const uint32_t* ramp;
  double gx0, gy0, a, b;
  int x;
  Spread spread;
};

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
  // out[i] = the ramp entry of pixel x + i of a radial row, for i < n: the
  // position sqrt(gx^2 + gy^2) * 1024 in doubles (2^24 = the whole ramp),
  // rounded half away from zero within +-kMaxPaintCoordinate (NaN giving
  // 0), then spread.
  void (*radial)(const RadialRow& row, int n, uint32_t* out);
};

// The table of the set in use.
const Kernels& ActiveKernels();

}  // namespace vec
