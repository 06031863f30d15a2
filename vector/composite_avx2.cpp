// The compositing kernels eight pixels at a time with AVX2. The functions
// carry the avx2 target attribute themselves, so nothing else is built for
// AVX2; they run only when the processor has it (KernelSetAvailable).
#include "vector/composite_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <cstring>

#define VEC_AVX2 __attribute__((target("avx2"))) inline

namespace vec {

namespace {

VEC_AVX2 __m256i Div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

VEC_AVX2 __m256i OverHalf(__m256i s, __m256i c, __m256i d) {
  s = Div255(_mm256_mullo_epi16(s, c));
  __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(s, Div255(_mm256_mullo_epi16(d, k)));
}

// Eight pixels; the unpacks work within each 128-bit half, and the pack
// puts the halves back where they came from.
VEC_AVX2 __m256i Over8(__m256i src, __m256i cover, __m256i dst) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i lo = OverHalf(_mm256_unpacklo_epi8(src, z), _mm256_unpacklo_epi8(cover, z),
                              _mm256_unpacklo_epi8(dst, z));
  const __m256i hi = OverHalf(_mm256_unpackhi_epi8(src, z), _mm256_unpackhi_epi8(cover, z),
                              _mm256_unpackhi_epi8(dst, z));
  return _mm256_packus_epi16(lo, hi);
}

VEC_AVX2 __m256i Cover8(const uint8_t* cover) {
  const __m256i c = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover)));
  return _mm256_mullo_epi32(c, _mm256_set1_epi32(0x01010101));
}

VEC_AVX2 __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VEC_AVX2 void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// One block of 8 pixels of each loop.
VEC_AVX2 void SolidBlock(uint32_t* d, const uint8_t* cv, __m256i src, __m256i c, bool opaque) {
  if (cv == nullptr) {
    Store(d, opaque ? src : Over8(src, c, Load(d)));
    return;
  }
  uint64_t bytes;
  std::memcpy(&bytes, cv, 8);
  if (bytes == 0) return;
  Store(d, bytes == ~uint64_t{0} && opaque ? src : Over8(src, Cover8(cv), Load(d)));
}

VEC_AVX2 void SpanBlock(uint32_t* d, const uint32_t* sp, const uint8_t* cv, __m256i c, bool full) {
  const __m256i s = Load(sp);
  if (cv == nullptr) {
    // Wholly opaque source at full coverage replaces the destination.
    const bool opaque =
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(255))) == -1;
    Store(d, full && opaque ? s : Over8(s, c, Load(d)));
    return;
  }
  uint64_t bytes;
  std::memcpy(&bytes, cv, 8);
  if (bytes == 0) return;
  Store(d, Over8(s, Cover8(cv), Load(d)));
}

// The last n < 8 pixels of a row go through one block in a buffer
// (coverage 0 past the end), which costs less than n single pixels.
struct TailBlock {
  uint32_t d[8] = {}, s[8] = {};
  uint8_t c[8] = {};
  TailBlock(const uint32_t* dst, const uint32_t* src, const uint8_t* cover, int n) {
    std::memcpy(d, dst, sizeof(uint32_t) * n);
    if (src) std::memcpy(s, src, sizeof(uint32_t) * n);
    if (cover) std::memcpy(c, cover, n);
  }
  void Back(uint32_t* dst, int n) const { std::memcpy(dst, d, sizeof(uint32_t) * n); }
};

__attribute__((target("avx2"))) void Solid(uint32_t* dst, int n, uint32_t colour, const uint8_t* cover, uint32_t constant) {
  if (colour == 0 || (cover == nullptr && constant == 0)) return;
  const __m256i src = _mm256_set1_epi32(static_cast<int32_t>(colour));
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool opaque = (colour >> 24) == 255 && (cover != nullptr || constant == 255);
  int i = 0;
  for (; i + 8 <= n; i += 8) SolidBlock(dst + i, cover ? cover + i : nullptr, src, c, opaque);
  if (i < n) {
    TailBlock t(dst + i, nullptr, cover ? cover + i : nullptr, n - i);
    SolidBlock(t.d, cover ? t.c : nullptr, src, c, opaque);
    t.Back(dst + i, n - i);
  }
}

__attribute__((target("avx2"))) void Span(uint32_t* dst, const uint32_t* src, int n, const uint8_t* cover, uint32_t constant) {
  if (cover == nullptr && constant == 0) return;
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool full = constant == 255;
  int i = 0;
  for (; i + 8 <= n; i += 8) SpanBlock(dst + i, src + i, cover ? cover + i : nullptr, c, full);
  if (i < n) {
    TailBlock t(dst + i, src + i, cover ? cover + i : nullptr, n - i);
    SpanBlock(t.d, t.s, cover ? t.c : nullptr, c, full);
    t.Back(dst + i, n - i);
  }
}

}  // namespace

const Kernels kAvx2Kernels = {Solid, Span};

}  // namespace vec
#endif
