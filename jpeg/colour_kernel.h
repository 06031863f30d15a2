#pragma once
// One pixel of the JFIF YCbCr-to-RGB conversion, shared by YCbCrToRGB and
// the store of whole MCUs.
//
// Y, Cb - 128 and Cr - 128 become single-precision floats; each product and
// each sum is one single-precision operation in the order written; each
// channel is truncated toward zero and clamped to 0..255.

constexpr float kCrToR = 1.402f;
constexpr float kCbToG = 0.34414f;
constexpr float kCrToG = 0.71414f;
constexpr float kCbToB = 1.772f;

// Truncates toward zero and clamps to 0..255. Testing the float first gives
// the same result and keeps the conversion defined for any value.
inline unsigned char ToChannel(float v) {
  if (v >= 255.0f) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<unsigned char>(static_cast<int>(v));
}

// The three channels before truncation. T is float, or a vector of floats
// whose operators are the same single-precision operations lane by lane.
template <typename T>
inline void YCbCrArithmetic(T y, T cb, T cr, T* r, T* g, T* b) {
  *r = y + T(kCrToR) * cr;
  *g = (y - T(kCbToG) * cb) - T(kCrToG) * cr;
  *b = y + T(kCbToB) * cb;
}

inline void ConvertPixel(int Y, int Cr, int Cb, unsigned char* rgb) {
  float r, g, b;
  YCbCrArithmetic(static_cast<float>(Y), static_cast<float>(Cb - 128), static_cast<float>(Cr - 128),
                  &r, &g, &b);
  rgb[0] = ToChannel(r);
  rgb[1] = ToChannel(g);
  rgb[2] = ToChannel(b);
}
