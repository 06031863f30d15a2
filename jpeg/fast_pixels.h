#pragma once
// The pixel stages of the fast MCU loop: the same samples and pixels as
// InverseDCT and StoreMCU, with exact shortcuts and, on processors that have
// it, SSE2 and AVX2: the kernel set in use (base/kernels.h) chooses.
#include <cstddef>
#include <cstdint>

// InverseDCT of 64 quantized coefficients (natural order) with a
// quantization table (none stands for all zeros). dcOnly promises that
// coefficients 1 to 63 are all zero: then every sample is the descaled
// dequantized DC, as the full transform gives.
void InverseDCTFast(const int16_t* coef, const float* quantTable, unsigned char* destination,
                    int stride, bool dcOnly);

// The transform the fast loop gives a block with AC coefficients, chosen
// once per image from the kernel set in use. The
// table must not be null.
using BlockTransform = void (*)(const int16_t* coef, const float* quant,
                                unsigned char* destination, int stride);
BlockTransform ChooseBlockTransform();

// A block whose coefficients 1 to 63 are all zero: every sample is the
// descaled dequantized DC. (The column pass gives the dequantized DC in
// column 0 and zeros elsewhere, and the butterfly of (d, 0, ..., 0) is d
// everywhere.)
void FillDCOnlyBlock(int16_t dc, const float* quant, unsigned char* destination, int stride);

// How the fast loop writes pixels: three bytes R, G, B, or one 32-bit word
// in the machine's byte order, either red << 24 | green << 16 | blue << 8 |
// 0xFF (RGBA) or 0xFF << 24 | red << 16 | green << 8 | blue (ARGB).
enum class PixelLayout { RGB, RGBA, ARGB };

// The widest run of pixels ConvertLines takes, and the readable samples a
// line buffer needs past it.
constexpr int kMaxConvertCount = 256;
constexpr int kConvertPadding = 32;

// Converts `count` pixels (at most kMaxConvertCount) of `lines` luma lines
// (row stride lumaStride) that share one chroma line, each chroma sample
// serving H neighbouring pixels (H = 1 to 4), as StoreMCU does pixel by
// pixel: line i goes to out + i * outStride bytes. The luma lines and the
// chroma lines must be readable kConvertPadding samples past the pixels
// converted.
void ConvertLines(const unsigned char* luma, int lumaStride, int lines, const unsigned char* cb,
                  const unsigned char* cr, int H, int count, unsigned char* out,
                  std::ptrdiff_t outStride, PixelLayout layout);
