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

VEC_AVX2 __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VEC_AVX2 void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Eight coverage bytes, each repeated over its pixel's four bytes.
VEC_AVX2 __m256i Cover8(uint64_t bytes) {
  const __m256i c = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<int64_t>(bytes)));
  return _mm256_mullo_epi32(c, _mm256_set1_epi32(0x01010101));
}

// The first n of 8 lanes.
VEC_AVX2 __m256i FirstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The coverage of the last n < 8 pixels, gathered in a register (a buffer
// written byte by byte and read whole would stall the load).
inline uint64_t CoverBits(const uint8_t* cover, int n) {
  uint64_t bytes = 0;
  for (int i = 0; i < n; ++i) bytes |= uint64_t{cover[i]} << (8 * i);
  return bytes;
}

// One block of eight pixels; `d` the destination as it is.
VEC_AVX2 __m256i SolidBlock(__m256i d, const uint64_t* bytes, __m256i src, __m256i c, bool opaque) {
  if (bytes == nullptr) return opaque ? src : Over8(src, c, d);
  if (*bytes == 0) return d;
  return *bytes == ~uint64_t{0} && opaque ? src : Over8(src, Cover8(*bytes), d);
}

VEC_AVX2 __m256i SpanBlock(__m256i d, __m256i s, const uint64_t* bytes, __m256i c, bool full) {
  if (bytes == nullptr) {
    // Wholly opaque source at full coverage replaces the destination.
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24),
                                                                _mm256_set1_epi32(255))) == -1;
    return full && opaque ? s : Over8(s, c, d);
  }
  if (*bytes == 0) return d;
  return Over8(s, Cover8(*bytes), d);
}

__attribute__((target("avx2"))) void Solid(uint32_t* dst, int n, uint32_t colour,
                                           const uint8_t* cover, uint32_t constant) {
  if (colour == 0 || (cover == nullptr && constant == 0)) return;
  const __m256i src = _mm256_set1_epi32(static_cast<int32_t>(colour));
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool opaque = (colour >> 24) == 255 && (cover != nullptr || constant == 255);
  int i = 0;
  uint64_t bytes;
  for (; i + 8 <= n; i += 8) {
    // Blocks left as they are or replaced are not read.
    if (cover) {
      std::memcpy(&bytes, cover + i, 8);
      if (bytes == 0) continue;
    }
    if (opaque && (cover == nullptr || bytes == ~uint64_t{0})) {
      Store(dst + i, src);
      continue;
    }
    Store(dst + i, SolidBlock(Load(dst + i), cover ? &bytes : nullptr, src, c, opaque));
  }
  if (i < n) {
    const __m256i lanes = FirstLanes(n - i);
    int* d = reinterpret_cast<int*>(dst + i);
    if (cover) bytes = CoverBits(cover + i, n - i);
    _mm256_maskstore_epi32(
        d, lanes,
        SolidBlock(_mm256_maskload_epi32(d, lanes), cover ? &bytes : nullptr, src, c, opaque));
  }
}

__attribute__((target("avx2"))) void Span(uint32_t* dst, const uint32_t* src, int n,
                                          const uint8_t* cover, uint32_t constant) {
  if (cover == nullptr && constant == 0) return;
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool full = constant == 255;
  int i = 0;
  uint64_t bytes;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = Load(src + i);
    if (cover) {
      std::memcpy(&bytes, cover + i, 8);
      if (bytes == 0) continue;
    } else if (full && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(sp, 24),
                                                               _mm256_set1_epi32(255))) == -1) {
      // Wholly opaque source at full coverage replaces the destination
      // unread.
      Store(dst + i, sp);
      continue;
    }
    Store(dst + i, SpanBlock(Load(dst + i), sp, cover ? &bytes : nullptr, c, full));
  }
  if (i < n) {
    const __m256i lanes = FirstLanes(n - i);
    int* d = reinterpret_cast<int*>(dst + i);
    const int* s = reinterpret_cast<const int*>(src + i);
    if (cover) bytes = CoverBits(cover + i, n - i);
    // Lanes past the end are loaded as 0 (clear source, no coverage).
    _mm256_maskstore_epi32(
        d, lanes,
        SpanBlock(_mm256_maskload_epi32(d, lanes), _mm256_maskload_epi32(s, lanes),
                  cover ? &bytes : nullptr, c, full));
  }
}

VEC_AVX2 __m256i Lerp(__m256i a, __m256i b, __m256i w) {
  const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, iw), _mm256_mullo_epi16(b, w));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

__attribute__((target("avx2"))) void Bilinear(const uint32_t* const tap[4], const uint8_t* fx,
                                              const uint8_t* fy, int n, uint32_t* out) {
  const __m256i z = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = Load(tap[0] + i), b = Load(tap[1] + i), c = Load(tap[2] + i),
                  d = Load(tap[3] + i);
    uint64_t bx, by;
    std::memcpy(&bx, fx + i, 8);
    std::memcpy(&by, fy + i, 8);
    const __m256i wx = Cover8(bx), wy = Cover8(by);
    const __m256i wxl = _mm256_unpacklo_epi8(wx, z), wxh = _mm256_unpackhi_epi8(wx, z);
    const __m256i lo = Lerp(Lerp(_mm256_unpacklo_epi8(a, z), _mm256_unpacklo_epi8(b, z), wxl),
                            Lerp(_mm256_unpacklo_epi8(c, z), _mm256_unpacklo_epi8(d, z), wxl),
                            _mm256_unpacklo_epi8(wy, z));
    const __m256i hi = Lerp(Lerp(_mm256_unpackhi_epi8(a, z), _mm256_unpackhi_epi8(b, z), wxh),
                            Lerp(_mm256_unpackhi_epi8(c, z), _mm256_unpackhi_epi8(d, z), wxh),
                            _mm256_unpackhi_epi8(wy, z));
    Store(out + i, _mm256_packus_epi16(lo, hi));
  }
  const uint32_t* rest[4] = {tap[0] + i, tap[1] + i, tap[2] + i, tap[3] + i};
  BilinearPortable(rest, fx + i, fy + i, n - i, out + i);
}

// Eight pixels of a radial row from pixel xi on, as the SSE2 set does them.
VEC_AVX2 bool RadialIndices(const RadialRow& r, __m256d xi, __m256i& idx) {
  const __m256d a = _mm256_set1_pd(r.a), b = _mm256_set1_pd(r.b);
  const __m256d gx0 = _mm256_set1_pd(r.gx0), gy0 = _mm256_set1_pd(r.gy0);
  const __m256d scale = _mm256_set1_pd(1024.0), half = _mm256_set1_pd(0.5);
  const bool pad = r.spread == Spread::Pad;
  __m128i k[2];
  for (int h = 0; h < 2; ++h) {
    const __m256d x = h == 0 ? xi : _mm256_add_pd(xi, _mm256_set1_pd(4.0));
    const __m256d gx = _mm256_add_pd(gx0, _mm256_mul_pd(x, a));
    const __m256d gy = _mm256_add_pd(gy0, _mm256_mul_pd(x, b));
    __m256d v = _mm256_mul_pd(
        _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy))), scale);
    v = _mm256_and_pd(v, _mm256_cmp_pd(v, v, _CMP_ORD_Q));  // NaN: 0
    if (pad) {
      v = _mm256_min_pd(v, _mm256_set1_pd(16777215.0));
    } else if (_mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_set1_pd(1073741824.0), _CMP_GE_OQ)) !=
               0) {
      return false;
    }
    k[h] = _mm256_cvttpd_epi32(_mm256_add_pd(v, half));
  }
  __m256i e = _mm256_srli_epi32(_mm256_set_m128i(k[1], k[0]), 16);
  if (r.spread == Spread::Repeat) {
    e = _mm256_and_si256(e, _mm256_set1_epi32(255));
  } else if (r.spread == Spread::Reflect) {
    e = _mm256_and_si256(e, _mm256_set1_epi32(511));
    const __m256i flip = _mm256_sub_epi32(_mm256_setzero_si256(), _mm256_srli_epi32(e, 8));
    e = _mm256_and_si256(_mm256_xor_si256(e, flip), _mm256_set1_epi32(255));
  }
  idx = e;
  return true;
}

__attribute__((target("avx2"))) void Radial(const RadialRow& r, int n, uint32_t* out) {
  int i = 0;
  __m256d xi = _mm256_setr_pd(r.x, r.x + 1.0, r.x + 2.0, r.x + 3.0);
  const int* ramp = reinterpret_cast<const int*>(r.ramp);
  for (; i + 8 <= n; i += 8, xi = _mm256_add_pd(xi, _mm256_set1_pd(8.0))) {
    __m256i idx;
    if (!RadialIndices(r, xi, idx)) {
      RadialRow rest = r;
      rest.x = r.x + i;
      RadialPortable(rest, 8, out + i);
      continue;
    }
    Store(out + i, _mm256_i32gather_epi32(ramp, idx, 4));
  }
  RadialRow rest = r;
  rest.x = r.x + i;
  RadialPortable(rest, n - i, out + i);
}

}  // namespace

const Kernels kAvx2Kernels = {Solid, Span, Bilinear, Radial};

}  // namespace vec
#endif
