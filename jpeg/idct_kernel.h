#pragma once
// The one-dimensional 8-point AAN butterfly and the final descale, shared
// by the inverse DCT and its tests.
#include <cstdint>

constexpr float kIDCTSqrt2 = 1.414213562f;
constexpr float kIDCT1847 = 1.847759065f;
constexpr float kIDCT1082 = 1.082392200f;
constexpr float kIDCT2613 = 2.613125930f;

inline void AANButterfly(const float* x, float* out) {
  // Even part.
  const float t10 = x[0] + x[4];
  const float t11 = x[0] - x[4];
  const float t13 = x[2] + x[6];
  const float t12 = (x[2] - x[6]) * kIDCTSqrt2 - t13;
  const float e0 = t10 + t13;
  const float e3 = t10 - t13;
  const float e1 = t11 + t12;
  const float e2 = t11 - t12;
  // Odd part.
  const float z13 = x[5] + x[3];
  const float z10 = x[5] - x[3];
  const float z11 = x[1] + x[7];
  const float z12 = x[1] - x[7];
  const float o7 = z11 + z13;
  const float z5 = (z10 + z12) * kIDCT1847;
  const float o6 = (z5 - kIDCT2613 * z10) - o7;
  const float o5 = (z11 - z13) * kIDCTSqrt2 - o6;
  const float o4 = (kIDCT1082 * z12 - z5) + o5;
  out[0] = e0 + o7;
  out[7] = e0 - o7;
  out[1] = e1 + o6;
  out[6] = e1 - o6;
  out[2] = e2 + o5;
  out[5] = e2 - o5;
  out[4] = e3 + o4;
  out[3] = e3 - o4;
}

// One row-pass output to a sample: truncate toward zero, add 4, shift
// right by 3 (rounding toward minus infinity), add 128, clamp to 0..255.
// Values this far outside the sample range clamp anyway; limiting them
// first keeps the float-to-int conversion defined for any input.
inline unsigned char DescaleSample(float v) {
  if (v > 65536.0f) v = 65536.0f;
  if (v < -65536.0f) v = -65536.0f;
  const int p = static_cast<int>(v);
  const int sample = ((p + 4) >> 3) + 128;
  return static_cast<unsigned char>(sample < 0 ? 0 : sample > 255 ? 255 : sample);
}
