#include <algorithm>

#include "vector/composite_kernels.h"
#include "vector/pixel_math.h"

namespace vec {

void SolidPortable(uint32_t* dst, int n, uint32_t colour, const uint8_t* cover, uint32_t constant) {
  if (colour == 0) return;
  if (cover == nullptr) {
    if (constant == 0) return;
    if (constant == 255 && Alpha(colour) == 255) {
      std::fill(dst, dst + n, colour);
      return;
    }
    const uint32_t s = ScalePixel(colour, constant);
    for (int i = 0; i < n; ++i) dst[i] = Over(s, dst[i]);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (cover[i] != 0) dst[i] = OverWithCoverage(colour, cover[i], dst[i]);
  }
}

void SpanPortable(uint32_t* dst, const uint32_t* src, int n, const uint8_t* cover,
                  uint32_t constant) {
  if (cover == nullptr) {
    if (constant == 0) return;
    for (int i = 0; i < n; ++i) dst[i] = OverWithCoverage(src[i], constant, dst[i]);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (cover[i] != 0) dst[i] = OverWithCoverage(src[i], cover[i], dst[i]);
  }
}

const Kernels kPortableKernels = {SolidPortable, SpanPortable};

}  // namespace vec
