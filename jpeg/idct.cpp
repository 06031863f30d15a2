// The inverse DCT: Arai-Agui-Nakajima factorisation in single precision,
// with dequantization (and the transform's prescaling, folded into the
// quantization tables) done as each coefficient enters the column pass.
//
// Exactness: every operation below is one IEEE single-precision operation
// in the order written; the build forbids contraction into fused
// multiply-adds and fast-math, so two correct builds give the same samples.
#include "jpeg/idct_kernel.h"

#include "jpeg/decoder.h"

namespace {

// Stands in for a quantization table pointer that was never bound.
const float kZeroQuantTable[64] = {};

}  // namespace

void InverseDCT(const stJPEGComponent* component, unsigned char* destination, int stride) {
  InverseDCTOf(component->coef, component->quantTable, destination, stride);
}

void InverseDCTOf(const int16_t* coef, const float* quantTable, unsigned char* destination,
                  int stride) {
  const float* quant = quantTable ? quantTable : kZeroQuantTable;
  float workspace[64];

  for (int c = 0; c < 8; ++c) {
    bool acZero = true;
    for (int r = 1; r < 8; ++r) acZero = acZero && coef[8 * r + c] == 0;
    if (acZero) {
      const float dc = static_cast<float>(coef[c]) * quant[c];
      for (int r = 0; r < 8; ++r) workspace[8 * r + c] = dc;
      continue;
    }
    float x[8];
    for (int r = 0; r < 8; ++r) x[r] = static_cast<float>(coef[8 * r + c]) * quant[8 * r + c];
    float out[8];
    AANButterfly(x, out);
    for (int r = 0; r < 8; ++r) workspace[8 * r + c] = out[r];
  }

  for (int r = 0; r < 8; ++r) {
    float out[8];
    AANButterfly(workspace + 8 * r, out);
    unsigned char* row = destination + r * stride;
    for (int k = 0; k < 8; ++k) row[k] = DescaleSample(out[k]);
  }
}
