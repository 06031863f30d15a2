#include "jpeg/fast_pixels.h"

#include <atomic>
#include <cstring>

#include "jpeg/decoder.h"
#include "jpeg/idct_kernel.h"
#if SWFVIEW_JPEG_AVX2
#include "jpeg/pixels_avx2.h"
#endif

namespace {

bool ProcessorHasAVX2() {
#if SWFVIEW_JPEG_AVX2
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const bool kProcessorHasAVX2 = ProcessorHasAVX2();
std::atomic<bool> g_simdEnabled{true};

// Stands in for a quantization table pointer that was never bound.
const float kZeroQuantTable[64] = {};

}  // namespace

void SetJPEGSimdEnabled(bool enabled) { g_simdEnabled.store(enabled, std::memory_order_relaxed); }

bool JPEGSimdActive() { return kProcessorHasAVX2 && g_simdEnabled.load(std::memory_order_relaxed); }

void InverseDCTFast(const stJPEGComponent* component, unsigned char* destination, int stride,
                    bool dcOnly) {
  const float* quant = component->quantTable ? component->quantTable : kZeroQuantTable;
  if (dcOnly) {
    // Every column but the first is zero and every column's rows 1 to 7
    // are: the column pass gives the dequantized DC in column 0 and zeros
    // elsewhere, and the butterfly of (d, 0, ..., 0) is d everywhere.
    const unsigned char sample = DescaleSample(static_cast<float>(component->coef[0]) * quant[0]);
    for (int r = 0; r < 8; ++r) std::memset(destination + r * stride, sample, 8);
    return;
  }
#if SWFVIEW_JPEG_AVX2
  if (JPEGSimdActive()) {
    InverseDCTAVX2(component->coef, quant, destination, stride);
    return;
  }
#endif
  InverseDCT(component, destination, stride);
}

void StoreMCUFast(stJPEGDecoder* decoder, int H, int V, int x, int y, int width, int height) {
#if SWFVIEW_JPEG_AVX2
  const bool wholeRows = 8 * H <= width - x;
  if (wholeRows && (H == 1 || H == 2 || H == 4) && V >= 1 && H * V <= 4 && JPEGSimdActive() &&
      decoder->mcuOut != nullptr) {
    const int rows = 8 * V < height - y ? 8 * V : height - y;
    StoreMCUAVX2(decoder->lumaPlane, decoder->cbPlane, decoder->crPlane, H, V, rows,
                 decoder->mcuOut, width);
    return;
  }
#endif
  StoreMCU(decoder, H, V, x, y, width, height);
}
