#pragma once
// The one-dimensional 8-point AAN butterfly and the final descale, shared
// by the inverse DCT and its vectorised form. T is float, or a vector of
// floats whose operators are the same IEEE single-precision operations lane
// by lane; either way the operations run in exactly the order written.
#include <cstdint>

constexpr float kIDCTSqrt2 = 1.414213562f;
constexpr float kIDCT1847 = 1.847759065f;
constexpr float kIDCT1082 = 1.082392200f;
constexpr float kIDCT2613 = 2.613125930f;

// InverseDCT of 64 quantized coefficients (natural order) with a
// quantization table (none stands for all zeros).
void InverseDCTOf(const int16_t* coef, const float* quantTable, unsigned char* destination,
                  int stride);

template <typename T>
inline void AANButterfly(const T* x, T* out) {
  const T sqrt2(kIDCTSqrt2), k1847(kIDCT1847), k1082(kIDCT1082), k2613(kIDCT2613);
  // Even part.
  const T t10 = x[0] + x[4];
  const T t11 = x[0] - x[4];
  const T t13 = x[2] + x[6];
  const T t12 = (x[2] - x[6]) * sqrt2 - t13;
  const T e0 = t10 + t13;
  const T e3 = t10 - t13;
  const T e1 = t11 + t12;
  const T e2 = t11 - t12;
  // Odd part.
  const T z13 = x[5] + x[3];
  const T z10 = x[5] - x[3];
  const T z11 = x[1] + x[7];
  const T z12 = x[1] - x[7];
  const T o7 = z11 + z13;
  const T z5 = (z10 + z12) * k1847;
  const T o6 = (z5 - k2613 * z10) - o7;
  const T o5 = (z11 - z13) * sqrt2 - o6;
  const T o4 = (k1082 * z12 - z5) + o5;
  out[0] = e0 + o7;
  out[7] = e0 - o7;
  out[1] = e1 + o6;
  out[6] = e1 - o6;
  out[2] = e2 + o5;
  out[5] = e2 - o5;
  out[4] = e3 + o4;
  out[3] = e3 - o4;
}

// The butterfly when x_4 to x_7 are zero: the same operations with every
// addition or subtraction of a zero left out. Leaving one out gives the
// same value, and a zero's sign never matters here: no operation of the
// transform divides or compares, so a zero of either sign leads to the same
// samples.
template <typename T>
inline void AANButterflyFirstFour(const T* x, T* out) {
  const T sqrt2(kIDCTSqrt2), k1847(kIDCT1847), k1082(kIDCT1082), k2613(kIDCT2613);
  // Even part: t10 = t11 = x0, t13 = x2, t12 = x2 * sqrt2 - x2.
  const T t12 = x[2] * sqrt2 - x[2];
  const T e0 = x[0] + x[2];
  const T e3 = x[0] - x[2];
  const T e1 = x[0] + t12;
  const T e2 = x[0] - t12;
  // Odd part: z13 = x3, z10 = -x3, z11 = z12 = x1; so z10 + z12 and
  // z11 - z13 are both x1 - x3, and z5 - k2613 * z10 is z5 + k2613 * x3.
  const T d13 = x[1] - x[3];
  const T o7 = x[1] + x[3];
  const T z5 = d13 * k1847;
  const T o6 = (z5 + k2613 * x[3]) - o7;
  const T o5 = d13 * sqrt2 - o6;
  const T o4 = (k1082 * x[1] - z5) + o5;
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
constexpr float kDescaleLimit = 65536.0f;

inline unsigned char DescaleSample(float v) {
  if (v > kDescaleLimit) v = kDescaleLimit;
  if (v < -kDescaleLimit) v = -kDescaleLimit;
  const int p = static_cast<int>(v);
  const int sample = ((p + 4) >> 3) + 128;
  return static_cast<unsigned char>(sample < 0 ? 0 : sample > 255 ? 255 : sample);
}
