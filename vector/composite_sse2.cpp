// The compositing kernels four pixels at a time with SSE2, which every
// x86-64 processor has.
#include "vector/composite_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace vec {

namespace {

// x / 255 rounded, for 16-bit lanes holding at most 255 x 255.
inline __m128i Div255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Half a block (two pixels in 16-bit lanes): source times coverage, then
// over the destination.
inline __m128i OverHalf(__m128i s, __m128i c, __m128i d) {
  s = Div255(_mm_mullo_epi16(s, c));
  __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, k)));
}

// Four source pixels scaled by four coverages (each repeated in its pixel's
// four bytes) over four destination pixels.
inline __m128i Over4(__m128i src, __m128i cover, __m128i dst) {
  const __m128i z = _mm_setzero_si128();
  const __m128i lo =
      OverHalf(_mm_unpacklo_epi8(src, z), _mm_unpacklo_epi8(cover, z), _mm_unpacklo_epi8(dst, z));
  const __m128i hi =
      OverHalf(_mm_unpackhi_epi8(src, z), _mm_unpackhi_epi8(cover, z), _mm_unpackhi_epi8(dst, z));
  return _mm_packus_epi16(lo, hi);
}

// Four coverage bytes, each repeated over its pixel's four bytes.
inline __m128i Cover4(const uint8_t* cover) {
  int32_t bytes;
  std::memcpy(&bytes, cover, 4);
  __m128i c = _mm_cvtsi32_si128(bytes);
  c = _mm_unpacklo_epi8(c, c);
  return _mm_unpacklo_epi16(c, c);
}

inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// One block of 4 pixels of each loop.
inline void SolidBlock(uint32_t* d, const uint8_t* cv, __m128i src, __m128i c, bool opaque) {
  if (cv == nullptr) {
    Store(d, opaque ? src : Over4(src, c, Load(d)));
    return;
  }
  int32_t bytes;
  std::memcpy(&bytes, cv, 4);
  if (bytes == 0) return;
  Store(d, bytes == -1 && opaque ? src : Over4(src, Cover4(cv), Load(d)));
}

inline void SpanBlock(uint32_t* d, const uint32_t* sp, const uint8_t* cv, __m128i c, bool full) {
  const __m128i s = Load(sp);
  if (cv == nullptr) {
    // Wholly opaque source at full coverage replaces the destination.
    const bool opaque =
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xFFFF;
    Store(d, full && opaque ? s : Over4(s, c, Load(d)));
    return;
  }
  int32_t bytes;
  std::memcpy(&bytes, cv, 4);
  if (bytes == 0) return;
  Store(d, Over4(s, Cover4(cv), Load(d)));
}

void Solid(uint32_t* dst, int n, uint32_t colour, const uint8_t* cover, uint32_t constant) {
  if (colour == 0 || (cover == nullptr && constant == 0)) return;
  const __m128i src = _mm_set1_epi32(static_cast<int32_t>(colour));
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool opaque = (colour >> 24) == 255 && (cover != nullptr || constant == 255);
  int i = 0;
  for (; i + 4 <= n; i += 4) SolidBlock(dst + i, cover ? cover + i : nullptr, src, c, opaque);
  // The last few pixels one at a time.
  SolidPortable(dst + i, n - i, colour, cover ? cover + i : nullptr, constant);
}

void Span(uint32_t* dst, const uint32_t* src, int n, const uint8_t* cover, uint32_t constant) {
  if (cover == nullptr && constant == 0) return;
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(constant * 0x01010101u));
  const bool full = constant == 255;
  int i = 0;
  for (; i + 4 <= n; i += 4) SpanBlock(dst + i, src + i, cover ? cover + i : nullptr, c, full);
  SpanPortable(dst + i, src + i, n - i, cover ? cover + i : nullptr, constant);
}

// (a (256 - w) + b w + 128) >> 8 on 16-bit lanes; the sum stays below 2^16.
inline __m128i Lerp(__m128i a, __m128i b, __m128i w) {
  const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

void Bilinear(const uint32_t* const tap[4], const uint8_t* fx, const uint8_t* fy, int n,
              uint32_t* out) {
  const __m128i z = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = Load(tap[0] + i), b = Load(tap[1] + i), c = Load(tap[2] + i),
                  d = Load(tap[3] + i);
    const __m128i wx = Cover4(fx + i), wy = Cover4(fy + i);
    const __m128i wxl = _mm_unpacklo_epi8(wx, z), wxh = _mm_unpackhi_epi8(wx, z);
    const __m128i lo =
        Lerp(Lerp(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(b, z), wxl),
             Lerp(_mm_unpacklo_epi8(c, z), _mm_unpacklo_epi8(d, z), wxl), _mm_unpacklo_epi8(wy, z));
    const __m128i hi =
        Lerp(Lerp(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(b, z), wxh),
             Lerp(_mm_unpackhi_epi8(c, z), _mm_unpackhi_epi8(d, z), wxh), _mm_unpackhi_epi8(wy, z));
    Store(out + i, _mm_packus_epi16(lo, hi));
  }
  const uint32_t* rest[4] = {tap[0] + i, tap[1] + i, tap[2] + i, tap[3] + i};
  BilinearPortable(rest, fx + i, fy + i, n - i, out + i);
}

// Four pixels of a radial row from pixel xi on: their ramp indices, or false
// when some position is too far out for 32-bit lanes (2^30 and past, which
// only repeat and reflect look beyond the ramp for).
inline bool RadialIndices(const RadialRow& r, __m128d xi, int32_t* idx) {
  const __m128d a = _mm_set1_pd(r.a), b = _mm_set1_pd(r.b);
  const __m128d gx0 = _mm_set1_pd(r.gx0), gy0 = _mm_set1_pd(r.gy0);
  const __m128d scale = _mm_set1_pd(1024.0), half = _mm_set1_pd(0.5);
  const bool pad = r.spread == Spread::Pad;
  __m128i k[2];
  for (int h = 0; h < 2; ++h) {
    const __m128d x = h == 0 ? xi : _mm_add_pd(xi, _mm_set1_pd(2.0));
    const __m128d gx = _mm_add_pd(gx0, _mm_mul_pd(x, a));
    const __m128d gy = _mm_add_pd(gy0, _mm_mul_pd(x, b));
    __m128d v = _mm_mul_pd(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy))), scale);
    v = _mm_and_pd(v, _mm_cmpord_pd(v, v));  // NaN: 0
    if (pad) {
      // Everything from the last entry's start on rounds to the last entry.
      v = _mm_min_pd(v, _mm_set1_pd(16777215.0));
    } else if (_mm_movemask_pd(_mm_cmpge_pd(v, _mm_set1_pd(1073741824.0))) != 0) {
      return false;
    }
    k[h] = _mm_cvttpd_epi32(_mm_add_pd(v, half));
  }
  __m128i e = _mm_srli_epi32(_mm_unpacklo_epi64(k[0], k[1]), 16);
  if (r.spread == Spread::Repeat) {
    e = _mm_and_si128(e, _mm_set1_epi32(255));
  } else if (r.spread == Spread::Reflect) {
    // 511 - k is k with its low nine bits flipped, for 256 <= k < 512.
    e = _mm_and_si128(e, _mm_set1_epi32(511));
    const __m128i flip = _mm_sub_epi32(_mm_setzero_si128(), _mm_srli_epi32(e, 8));
    e = _mm_and_si128(_mm_xor_si128(e, flip), _mm_set1_epi32(255));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(idx), e);
  return true;
}

void Radial(const RadialRow& r, int n, uint32_t* out) {
  int i = 0;
  __m128d xi = _mm_setr_pd(r.x, r.x + 1.0);
  alignas(16) int32_t idx[4];
  for (; i + 4 <= n; i += 4, xi = _mm_add_pd(xi, _mm_set1_pd(4.0))) {
    if (!RadialIndices(r, xi, idx)) {
      RadialRow rest = r;
      rest.x = r.x + i;
      RadialPortable(rest, 4, out + i);
      continue;
    }
    for (int j = 0; j < 4; ++j) out[i + j] = r.ramp[idx[j]];
  }
  RadialRow rest = r;
  rest.x = r.x + i;
  RadialPortable(rest, n - i, out + i);
}

}  // namespace

const Kernels kSse2Kernels = {Solid, Span, Bilinear, Radial};

}  // namespace vec
#endif
