// Built with -mavx2 and called only when the processor has AVX2. Everything
// here except the two entry points has internal linkage, so no inline
// function compiled for AVX2 can be picked by the linker for other code.
#include "jpeg/pixels_avx2.h"

#include <immintrin.h>

#include <cstring>

#include "jpeg/colour_kernel.h"
#include "jpeg/idct_kernel.h"

namespace {

// Eight floats; each operator is one IEEE single-precision operation per
// lane, as the scalar code does it.
struct F8 {
  __m256 v;
  F8() = default;
  F8(__m256 x) : v(x) {}  // NOLINT: implicit by design
  explicit F8(float f) : v(_mm256_set1_ps(f)) {}
};
inline F8 operator+(F8 a, F8 b) { return _mm256_add_ps(a.v, b.v); }
inline F8 operator-(F8 a, F8 b) { return _mm256_sub_ps(a.v, b.v); }
inline F8 operator*(F8 a, F8 b) { return _mm256_mul_ps(a.v, b.v); }

inline void Transpose8x8(__m256* r) {
  const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
  const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
  const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
  const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]);
  const __m256 t5 = _mm256_unpackhi_ps(r[4], r[5]);
  const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]);
  const __m256 t7 = _mm256_unpackhi_ps(r[6], r[7]);
  const __m256 s0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  r[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
  r[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
  r[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
  r[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
  r[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
  r[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
  r[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
  r[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

inline void Store32(unsigned char* out, __m128i v) {
  const int word = _mm_cvtsi128_si32(v);
  std::memcpy(out, &word, 4);
}

// The chroma terms of eight pixels: the four products of the conversion,
// which depend on Cb and Cr only and serve every luma row that shares them.
struct ChromaTerms {
  F8 crToR, cbToG, crToG, cbToB;
};

inline ChromaTerms TermsOf(__m128i cb8, __m128i cr8) {
  const __m256i offset = _mm256_set1_epi32(128);
  const F8 cb = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_cvtepu8_epi32(cb8), offset));
  const F8 cr = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_cvtepu8_epi32(cr8), offset));
  return {F8(kCrToR) * cr, F8(kCbToG) * cb, F8(kCrToG) * cr, F8(kCbToB) * cb};
}

// Eight pixels from their Y (low 8 bytes of y8) and chroma terms: the sums
// of YCbCrArithmetic, in its order, on the products it would compute.
inline void ConvertEight(__m128i y8, const ChromaTerms& t, unsigned char* out) {
  const F8 y = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(y8));
  const F8 r = y + t.crToR;
  const F8 g = (y - t.cbToG) - t.crToG;
  const F8 b = y + t.cbToB;
  // Truncation toward zero, then saturation to 0..255 in the two packs.
  const __m256i rg = _mm256_packs_epi32(_mm256_cvttps_epi32(r.v), _mm256_cvttps_epi32(g.v));
  const __m256i b0 = _mm256_packs_epi32(_mm256_cvttps_epi32(b.v), _mm256_setzero_si256());
  // Each 128-bit lane: R0..R3 G0..G3 B0..B3 0 0 0 0 for four pixels.
  const __m256i planar = _mm256_packus_epi16(rg, b0);
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1,  //
                                         0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
  const __m256i rgb = _mm256_shuffle_epi8(planar, order);
  const __m128i first = _mm256_castsi256_si128(rgb);
  const __m128i second = _mm256_extracti128_si256(rgb, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), first);
  Store32(out + 8, _mm_srli_si128(first, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), second);
  Store32(out + 20, _mm_srli_si128(second, 8));
}

}  // namespace

void InverseDCTAVX2(const int16_t* coef, const float* quant, unsigned char* destination,
                    int stride) {
  F8 x[8], out[8];
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) {
    const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef + 8 * r));
    x[r] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(row)),
                         _mm256_loadu_ps(quant + 8 * r));
  }
  // Column pass: lane c of x[r] is row r, column c. A column whose rows 1
  // to 7 are zero comes out of the butterfly as its dequantized DC in every
  // row, exactly what the scalar shortcut writes.
  AANButterfly(x, out);
  __m256 lanes[8];
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) lanes[r] = out[r].v;
  Transpose8x8(lanes);
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) x[k] = lanes[k];
  // Row pass: lane r of x[k] is workspace row r, column k.
  AANButterfly(x, out);
  const __m256 upper = _mm256_set1_ps(kDescaleLimit);
  const __m256 lower = _mm256_set1_ps(-kDescaleLimit);
  const __m256i four = _mm256_set1_epi32(4);
  const __m256i level = _mm256_set1_epi32(128);
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    const __m256 limited = _mm256_max_ps(_mm256_min_ps(out[k].v, upper), lower);
    const __m256i p = _mm256_cvttps_epi32(limited);
    const __m256i sample = _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(p, four), 3), level);
    lanes[k] = _mm256_castsi256_ps(sample);
  }
  Transpose8x8(lanes);
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) {
    const __m256i row = _mm256_castps_si256(lanes[r]);
    const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(row), _mm256_extracti128_si256(row, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination + r * stride), _mm_packus_epi16(words, words));
  }
}

void StoreMCUAVX2(const unsigned char* lumaPlane, const unsigned char* cbPlane,
                  const unsigned char* crPlane, int H, int V, int rows, unsigned char* out,
                  int width) {
  const int mcuWidth = 8 * H;
  const int groups = H;  // eight pixels each
  ChromaTerms terms[4];
  for (int chromaRow = 0; chromaRow * V < rows; ++chromaRow) {
    // The chroma row repeated over H columns each (no interpolation).
    alignas(32) unsigned char cb[32];
    alignas(32) unsigned char cr[32];
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cbPlane + chromaRow * 8));
    __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(crPlane + chromaRow * 8));
    if (H >= 2) {
      b = _mm_unpacklo_epi8(b, b);
      r = _mm_unpacklo_epi8(r, r);
    }
    if (H == 4) {
      _mm_store_si128(reinterpret_cast<__m128i*>(cb + 16), _mm_unpackhi_epi8(b, b));
      _mm_store_si128(reinterpret_cast<__m128i*>(cr + 16), _mm_unpackhi_epi8(r, r));
      b = _mm_unpacklo_epi8(b, b);
      r = _mm_unpacklo_epi8(r, r);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(cb), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(cr), r);
    for (int g = 0; g < groups; ++g)
      terms[g] = TermsOf(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + 8 * g)),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + 8 * g)));
    const int lastRow = (chromaRow + 1) * V < rows ? (chromaRow + 1) * V : rows;
    for (int i = chromaRow * V; i < lastRow; ++i) {
      const unsigned char* luma = lumaPlane + i * mcuWidth;
      unsigned char* row = out + static_cast<long>(i) * width * 3;
      for (int g = 0; g < groups; ++g)
        ConvertEight(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma + 8 * g)), terms[g],
                     row + 24 * g);
    }
  }
}
