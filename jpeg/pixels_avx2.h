#pragma once
// AVX2 forms of the inverse DCT and of the colour conversion of whole lines.
// They give exactly the samples and pixels of InverseDCT and YCbCrToRGB: the
// same single-precision operations in the same order, eight lanes at a time
// (no fused multiply-add: this file is built with -mavx2 -mno-fma).
#include <cstdint>

#include "jpeg/fast_pixels.h"

// InverseDCT of 64 quantized coefficients (natural order) with a table.
void InverseDCTAVX2(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride);

// ConvertLines (fast_pixels.h) for H = 1 or 2: reads luma and chroma in
// runs of 32 pixels, so up to 31 samples past `count` (and past count / H
// chroma samples) must be readable; writes exactly `count` pixels a line.
void ConvertLinesAVX2(const unsigned char* luma, int lumaStride, int lines,
                      const unsigned char* cb, const unsigned char* cr, int H, int count,
                      unsigned char* out, long outStride, PixelLayout layout);
