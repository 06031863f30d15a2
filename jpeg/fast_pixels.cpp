/*
 * Turns dequantized blocks into samples and lines of samples into pixels, with the kernel set in
 * use choosing between vector and portable code. A block goes either through the chosen transform
 * or, when it has only a DC, through a plain fill. The samples then meet their chroma line in the
 * converter, which handles the remaining cases pixel by pixel. Nothing is kept between calls.
 */
#include "jpeg/fast_pixels.h"

#include <cstdint>
#include <cstring>

#include "base/kernels.h"
#include "jpeg/colour_kernel.h"
#include "jpeg/decoder.h"
#include "jpeg/idct_kernel.h"
#if SWFVIEW_JPEG_AVX2
#include "jpeg/pixels_avx2.h"
#endif
#if SWFVIEW_JPEG_SSE2
#include "jpeg/pixels_sse2.h"
#endif

namespace {

// Stands in for a quantization table pointer that was never bound.
const float kZeroQuantTable[64] = {};

}  // namespace

BlockTransform ChooseBlockTransform() {
  // A kernel set whose case is not compiled in falls to the default, so the result is never null.
  switch (ActiveKernelSet()) {
#if SWFVIEW_JPEG_AVX2
    case KernelSet::AVX2: return InverseDCTAVX2;
#endif
#if SWFVIEW_JPEG_SSE2
    case KernelSet::SSE2: return InverseDCTSSE2;
#endif
    default: return InverseDCTOf;
  }
}

void FillDCOnlyBlock(int16_t dc, const float* quant, unsigned char* destination, int stride) {
  const unsigned char sample = DescaleSample(static_cast<float>(dc) * quant[0]);
  for (int r = 0; r < 8; ++r) std::memset(destination + r * stride, sample, 8);
}

// The null table is replaced first because both paths read through the pointer. With dcOnly set
// only coef[0] is read, so any other nonzero coefficient would be lost.
void InverseDCTFast(const int16_t* coef, const float* quantTable, unsigned char* destination,
                    int stride, bool dcOnly) {
  const float* quant = quantTable ? quantTable : kZeroQuantTable;
  if (dcOnly)
    FillDCOnlyBlock(coef[0], quant, destination, stride);
  else
    ChooseBlockTransform()(coef, quant, destination, stride);
}

namespace {

void StorePixel(const unsigned char* rgb, PixelLayout layout, unsigned char* out) {
  if (layout == PixelLayout::RGB) {
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    return;
  }
  // Widened to unsigned first: a red of 128 or more shifted by 24 would overflow a signed int. Red
  // 0x12, green 0x34, blue 0x56 give 0x123456FF as RGBA and 0xFF123456 as ARGB.
  const uint32_t r = rgb[0], g = rgb[1], b = rgb[2];
  const uint32_t pixel = layout == PixelLayout::RGBA ? r << 24 | g << 16 | b << 8 | 0xFFu
                                                     : 0xFF000000u | r << 16 | g << 8 | b;
  std::memcpy(out, &pixel, 4);
}

void ConvertLinesPortable(const unsigned char* luma, int lumaStride, int lines,
                          const unsigned char* cb, const unsigned char* cr, int H, int count,
                          unsigned char* out, std::ptrdiff_t outStride, PixelLayout layout) {
  const int bytesPerPixel = layout == PixelLayout::RGB ? 3 : 4;
  for (int line = 0; line < lines; ++line) {
    const unsigned char* y = luma + line * lumaStride;
    unsigned char* dst = out + line * outStride;
    for (int j = 0; j < count; ++j) {
      unsigned char rgb[3];
      // Cr goes before Cb here, the reverse of this function's own parameters. With H = 2, pixels
      // 6 and 7 both take chroma sample 3.
      ConvertPixel(y[j], cr[j / H], cb[j / H], rgb);
      StorePixel(rgb, layout, dst + j * bytesPerPixel);
    }
  }
}

}  // namespace

void ConvertLines(const unsigned char* luma, int lumaStride, int lines, const unsigned char* cb,
                  const unsigned char* cr, int H, int count, unsigned char* out,
                  std::ptrdiff_t outStride, PixelLayout layout) {
  if (count <= 0 || lines <= 0) return;
#if SWFVIEW_JPEG_AVX2 || SWFVIEW_JPEG_SSE2
  const KernelSet kernels = ActiveKernelSet();
  // Longer runs take the portable path, since the widened chroma buffers below hold only
  // kMaxConvertCount samples plus padding.
  if (kernels != KernelSet::Portable && count <= kMaxConvertCount) {
    auto convert = [&](const unsigned char* cbLine, const unsigned char* crLine, int width) {
#if SWFVIEW_JPEG_AVX2
      if (kernels == KernelSet::AVX2) {
        ConvertLinesAVX2(luma, lumaStride, lines, cbLine, crLine, width, count, out, outStride,
                         layout);
        return;
      }
#endif
#if SWFVIEW_JPEG_SSE2
      ConvertLinesSSE2(luma, lumaStride, lines, cbLine, crLine, width, count, out, outStride,
                       layout);
#endif
    };
    if (H == 1 || H == 2) {
      convert(cb, cr, H);
      return;
    }
    // Other widths: the chroma line repeated out to one sample a pixel.
    alignas(32) unsigned char cbWide[kMaxConvertCount + kConvertPadding] = {};
    alignas(32) unsigned char crWide[kMaxConvertCount + kConvertPadding] = {};
    // With H = 4, sample 0 fills entries 0 to 3. Entries from count on stay zero, so reads into
    // the padding find initialized memory.
    for (int j = 0; j < count; ++j) {
      cbWide[j] = cb[j / H];
      crWide[j] = cr[j / H];
    }
    convert(cbWide, crWide, 1);
    return;
  }
#endif
  ConvertLinesPortable(luma, lumaStride, lines, cb, cr, H, count, out, outStride, layout);
}
