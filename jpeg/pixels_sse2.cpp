// Built for the x86-64 baseline (SSE2) and chosen at run time where AVX2 is
// missing. Everything here except the two entry points has internal
// linkage.
#include "jpeg/pixels_sse2.h"

#include <emmintrin.h>

#include <cstring>

#include "jpeg/colour_kernel.h"
#include "jpeg/idct_kernel.h"

namespace {

// Four floats; each operator is one IEEE single-precision operation per
// lane, as the scalar code does it.
struct F4 {
  __m128 v;
  F4() = default;
  F4(__m128 x) : v(x) {}  // NOLINT: implicit by design
  explicit F4(float f) : v(_mm_set1_ps(f)) {}
};
inline F4 operator+(F4 a, F4 b) { return _mm_add_ps(a.v, b.v); }
inline F4 operator-(F4 a, F4 b) { return _mm_sub_ps(a.v, b.v); }
inline F4 operator*(F4 a, F4 b) { return _mm_mul_ps(a.v, b.v); }

inline void Transpose4x4(F4* r) {
  __m128 a = r[0].v, b = r[1].v, c = r[2].v, d = r[3].v;
  _MM_TRANSPOSE4_PS(a, b, c, d);
  r[0] = a;
  r[1] = b;
  r[2] = c;
  r[3] = d;
}

inline __m128i Widen16To32(__m128i v, bool high) {
  // Sign-extends four 16-bit values.
  const __m128i pairs = high ? _mm_unpackhi_epi16(v, v) : _mm_unpacklo_epi16(v, v);
  return _mm_srai_epi32(pairs, 16);
}

// The butterfly of inputs of which only the first kUsed (4 or 8) may be
// nonzero (see AANButterflyFirstFour).
template <int kUsed>
inline void ButterflyOf(const F4* x, F4* out) {
  if constexpr (kUsed == 4)
    AANButterflyFirstFour(x, out);
  else
    AANButterfly(x, out);
}

// Descales one row-pass output: ((p + 4) >> 3) + 128 as (p + 1028) >> 3,
// with the upper limit (below -2^31 the conversion gives INT_MIN, which
// saturates to 0 as the limited value does).
inline __m128i Descale(F4 v) {
  const __m128i p = _mm_cvttps_epi32(_mm_min_ps(v.v, _mm_set1_ps(kDescaleLimit)));
  return _mm_srai_epi32(_mm_add_epi32(p, _mm_set1_epi32(4 + 128 * 8)), 3);
}

template <int kRows, int kColumns>
void TransformBlock(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride) {
  // Column pass, on columns 0-3 (half 0) and 4-7 (half 1): lane c of
  // x[r] is row r, column 4 * half + c.
  // Zero coefficient columns 4 to 7 give zero workspace columns, which the
  // row pass's shorter butterfly does not read.
  constexpr int kHalves = kColumns == 4 ? 1 : 2;
  F4 workspace[2][8];
  for (int half = 0; half < kHalves; ++half) {
    F4 x[8];
    for (int r = 0; r < kRows; ++r) {
      const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef + 8 * r));
      x[r] = _mm_mul_ps(_mm_cvtepi32_ps(Widen16To32(row, half == 1)),
                        _mm_loadu_ps(quant + 8 * r + 4 * half));
    }
    ButterflyOf<kRows>(x, workspace[half]);
  }
  // Row pass, on rows 0-3 (group 0) and 4-7 (group 1): lane r of x[k] is
  // workspace row 4 * group + r, column k.
  for (int group = 0; group < 2; ++group) {
    F4 x[8];
    for (int half = 0; half < kHalves; ++half) {
      F4 block[4];
      for (int i = 0; i < 4; ++i) block[i] = workspace[half][4 * group + i];
      Transpose4x4(block);
      for (int i = 0; i < 4; ++i) x[4 * half + i] = block[i];
    }
    F4 out[8];
    ButterflyOf<kColumns>(x, out);
    // Lane r of out[k] is the sample at row 4 * group + r, column k.
    F4 left[4], right[4];
    for (int k = 0; k < 4; ++k) {
      left[k] = _mm_castsi128_ps(Descale(out[k]));
      right[k] = _mm_castsi128_ps(Descale(out[4 + k]));
    }
    Transpose4x4(left);
    Transpose4x4(right);
    for (int r = 0; r < 4; r += 2) {
      const __m128i row0 =
          _mm_packs_epi32(_mm_castps_si128(left[r].v), _mm_castps_si128(right[r].v));
      const __m128i row1 =
          _mm_packs_epi32(_mm_castps_si128(left[r + 1].v), _mm_castps_si128(right[r + 1].v));
      const __m128i bytes = _mm_packus_epi16(row0, row1);
      unsigned char* dst = destination + (4 * group + r) * stride;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), bytes);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + stride), _mm_srli_si128(bytes, 8));
    }
  }
}

// --- Colour conversion -------------------------------------------------------

struct ChromaTerms {
  F4 crToR, cbToG, crToG, cbToB;
};

inline ChromaTerms TermsOf(__m128i cb32, __m128i cr32) {
  const __m128i offset = _mm_set1_epi32(128);
  const F4 cb = _mm_cvtepi32_ps(_mm_sub_epi32(cb32, offset));
  const F4 cr = _mm_cvtepi32_ps(_mm_sub_epi32(cr32, offset));
  return {F4(kCrToR) * cr, F4(kCbToG) * cb, F4(kCrToG) * cr, F4(kCbToB) * cb};
}

// Each term repeated for two neighbouring pixels: lanes 0 0 1 1 or 2 2 3 3.
inline ChromaTerms Repeat(const ChromaTerms& t, bool high) {
  auto rep = [high](F4 v) -> F4 {
    return high ? _mm_unpackhi_ps(v.v, v.v) : _mm_unpacklo_ps(v.v, v.v);
  };
  return {rep(t.crToR), rep(t.cbToG), rep(t.crToG), rep(t.cbToB)};
}

// 16 bytes to four groups of four 32-bit integers, in order.
inline void Widen(__m128i bytes, __m128i* groups) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  groups[0] = _mm_unpacklo_epi16(low, zero);
  groups[1] = _mm_unpackhi_epi16(low, zero);
  groups[2] = _mm_unpacklo_epi16(high, zero);
  groups[3] = _mm_unpackhi_epi16(high, zero);
}

// The chroma terms of 16 pixels, four a group.
inline void ChromaTermsOf16(const unsigned char* cb, const unsigned char* cr, int H,
                            ChromaTerms* terms) {
  if (H == 1) {
    __m128i b[4], r[4];
    Widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb)), b);
    Widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr)), r);
    for (int g = 0; g < 4; ++g) terms[g] = TermsOf(b[g], r[g]);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i b16 =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb)), zero);
  const __m128i r16 =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr)), zero);
  const ChromaTerms first =
      TermsOf(_mm_unpacklo_epi16(b16, zero), _mm_unpacklo_epi16(r16, zero));  // chroma 0-3
  const ChromaTerms second =
      TermsOf(_mm_unpackhi_epi16(b16, zero), _mm_unpackhi_epi16(r16, zero));  // chroma 4-7
  terms[0] = Repeat(first, false);
  terms[1] = Repeat(first, true);
  terms[2] = Repeat(second, false);
  terms[3] = Repeat(second, true);
}

// 16 pixels: the sums of YCbCrArithmetic in its order, then truncation and
// saturation to 0..255 in the packs. Writes 16 R, G and B bytes.
inline void ConvertSixteen(__m128i luma, const ChromaTerms* t, __m128i* r, __m128i* g,
                           __m128i* b) {
  __m128i y[4], rv[4], gv[4], bv[4];
  Widen(luma, y);
  for (int i = 0; i < 4; ++i) {
    const F4 yf = _mm_cvtepi32_ps(y[i]);
    rv[i] = _mm_cvttps_epi32((yf + t[i].crToR).v);
    gv[i] = _mm_cvttps_epi32(((yf - t[i].cbToG) - t[i].crToG).v);
    bv[i] = _mm_cvttps_epi32((yf + t[i].cbToB).v);
  }
  auto pack = [](const __m128i* v) {
    return _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
  };
  *r = pack(rv);
  *g = pack(gv);
  *b = pack(bv);
}

// Writes n (1 to 16) pixels.
inline void StorePixels(__m128i r, __m128i g, __m128i b, PixelLayout layout, int n,
                        unsigned char* out) {
  if (layout != PixelLayout::RGB) {
    // RGBA, red << 24 | green << 16 | blue << 8 | 0xFF: the bytes 0xFF, B,
    // G, R. ARGB, 0xFF << 24 | red << 16 | green << 8 | blue: the bytes B,
    // G, R, 0xFF.
    const __m128i opaque = _mm_set1_epi8(-1);
    const bool rgba = layout == PixelLayout::RGBA;
    const __m128i lo = rgba ? opaque : b, hi = rgba ? b : g;
    const __m128i lo2 = rgba ? g : r, hi2 = rgba ? r : opaque;
    const __m128i ab0 = _mm_unpacklo_epi8(lo, hi), ab1 = _mm_unpackhi_epi8(lo, hi);
    const __m128i gr0 = _mm_unpacklo_epi8(lo2, hi2), gr1 = _mm_unpackhi_epi8(lo2, hi2);
    alignas(16) __m128i words[4] = {_mm_unpacklo_epi16(ab0, gr0), _mm_unpackhi_epi16(ab0, gr0),
                                    _mm_unpacklo_epi16(ab1, gr1), _mm_unpackhi_epi16(ab1, gr1)};
    if (n == 16) {
      for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, words[i]);
    } else {
      std::memcpy(out, words, static_cast<std::size_t>(n) * 4);
    }
    return;
  }
  // Words R | G << 8 | B << 16, each stored over the next pixel's place
  // but the last.
  const __m128i zero = _mm_setzero_si128();
  const __m128i rg0 = _mm_unpacklo_epi8(r, g), rg1 = _mm_unpackhi_epi8(r, g);
  const __m128i b0 = _mm_unpacklo_epi8(b, zero), b1 = _mm_unpackhi_epi8(b, zero);
  alignas(16) uint32_t words[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(words), _mm_unpacklo_epi16(rg0, b0));
  _mm_store_si128(reinterpret_cast<__m128i*>(words + 4), _mm_unpackhi_epi16(rg0, b0));
  _mm_store_si128(reinterpret_cast<__m128i*>(words + 8), _mm_unpacklo_epi16(rg1, b1));
  _mm_store_si128(reinterpret_cast<__m128i*>(words + 12), _mm_unpackhi_epi16(rg1, b1));
  for (int p = 0; p + 1 < n; ++p) std::memcpy(out + 3 * p, &words[p], 4);
  std::memcpy(out + 3 * (n - 1), &words[n - 1], 3);
}

}  // namespace

void InverseDCTSSE2(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride) {
  // Zero rows 4 to 7, or zero columns 4 to 7, let a pass use the shorter
  // butterfly.
  const __m128i* rows = reinterpret_cast<const __m128i*>(coef);
  __m128i lower = _mm_setzero_si128(), any = _mm_setzero_si128();
  for (int r = 0; r < 8; ++r) {
    const __m128i row = _mm_loadu_si128(rows + r);
    any = _mm_or_si128(any, row);
    if (r >= 4) lower = _mm_or_si128(lower, row);
  }
  const bool lowerRowsZero =
      _mm_movemask_epi8(_mm_cmpeq_epi8(lower, _mm_setzero_si128())) == 0xFFFF;
  const bool rightColumnsZero =
      (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) & 0xFF00) == 0xFF00;
  if (lowerRowsZero) {
    if (rightColumnsZero)
      TransformBlock<4, 4>(coef, quant, destination, stride);
    else
      TransformBlock<4, 8>(coef, quant, destination, stride);
  } else {
    if (rightColumnsZero)
      TransformBlock<8, 4>(coef, quant, destination, stride);
    else
      TransformBlock<8, 8>(coef, quant, destination, stride);
  }
}

void ConvertLinesSSE2(const unsigned char* luma, int lumaStride, int lines,
                      const unsigned char* cb, const unsigned char* cr, int H, int count,
                      unsigned char* out, long outStride, PixelLayout layout) {
  const int bytesPerPixel = layout == PixelLayout::RGB ? 3 : 4;
  for (int x = 0; x < count; x += 16) {
    ChromaTerms terms[4];
    ChromaTermsOf16(cb + (H == 1 ? x : x / 2), cr + (H == 1 ? x : x / 2), H, terms);
    const int n = count - x < 16 ? count - x : 16;
    for (int line = 0; line < lines; ++line) {
      __m128i r, g, b;
      ConvertSixteen(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + line * lumaStride + x)), terms,
          &r, &g, &b);
      StorePixels(r, g, b, layout, n, out + line * outStride + x * bytesPerPixel);
    }
  }
}
