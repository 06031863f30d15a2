#pragma once
// SSE2 forms of the inverse DCT and of the colour conversion of whole lines,
// for x86-64 processors without AVX2. They give exactly the samples and
// pixels of InverseDCT and YCbCrToRGB: the same single-precision operations
// in the same order, four lanes at a time.
#include <cstdint>

#include "jpeg/fast_pixels.h"

// InverseDCT of 64 quantized coefficients (natural order) with a table.
void InverseDCTSSE2(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride);

// ConvertLines (fast_pixels.h) for H = 1 or 2: reads luma and chroma in
// runs of 16 pixels, so up to 15 samples past `count` (and past count / H
// chroma samples) must be readable; writes exactly `count` pixels a line.
void ConvertLinesSSE2(const unsigned char* luma, int lumaStride, int lines,
                      const unsigned char* cb, const unsigned char* cr, int H, int count,
                      unsigned char* out, long outStride, PixelLayout layout);
