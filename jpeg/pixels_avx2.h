#pragma once
// AVX2 forms of the inverse DCT and of the colour conversion of whole MCU
// rows. They give exactly the samples and pixels of InverseDCT and StoreMCU:
// the same single-precision operations in the same order, eight lanes at a
// time (no fused multiply-add: this file is built with -mavx2 only).
#include <cstdint>

// InverseDCT of 64 quantized coefficients (natural order) with a table.
void InverseDCTAVX2(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride);

// StoreMCU for an MCU that is whole horizontally (8 * H pixels of each row
// lie inside the image), H being 1, 2 or 4; rows is the number of its rows
// inside the image and out points at its top-left pixel in an image of
// `width` pixels a row.
void StoreMCUAVX2(const unsigned char* lumaPlane, const unsigned char* cbPlane,
                  const unsigned char* crPlane, int H, int V, int rows, unsigned char* out,
                  int width);
