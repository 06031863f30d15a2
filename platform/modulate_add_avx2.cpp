// ModulateAddSpan eight pixels at a time with AVX2. The functions here carry
// the avx2 target attribute themselves, so nothing else in this file, and
// nothing inlined from headers into other files, is built for AVX2; they
// run only when the processor has it (RasterPathAvailable).
#include "platform/modulate_add_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define SWFVIEW_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace {

constexpr int kLanes = 8;

// x / 255 rounded to nearest for 16-bit lanes holding at most 255 x 255:
// ((x + 128) x 257) >> 16, which is (t + (t >> 8)) >> 8 for t = x + 128.
SWFVIEW_AVX2 __m256i DivRound255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// One coordinate's lanes (see LaneWalk).
struct CoordLanes {
  __m256i whole, fraction;
  __m256i wholeStep, fractionStep, fractionStepFlipped, last, wrap, carry;
};

SWFVIEW_AVX2 void Advance(CoordLanes& c) {
  c.fraction = _mm256_add_epi32(c.fraction, c.fractionStep);
  const __m256i carried = _mm256_cmpgt_epi32(c.fractionStepFlipped, c.fraction);
  c.whole =
      _mm256_add_epi32(_mm256_add_epi32(c.whole, c.wholeStep), _mm256_and_si256(carried, c.carry));
  c.whole =
      _mm256_sub_epi32(c.whole, _mm256_and_si256(_mm256_cmpgt_epi32(c.whole, c.last), c.wrap));
}

SWFVIEW_AVX2 __m256i Load(const std::int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Per pixel: a channel pair, (blue, red) or (green, alpha), as two 16-bit
// lanes.
SWFVIEW_AVX2 __m256i Pair(std::uint8_t low, std::uint8_t high) {
  return _mm256_set1_epi32(static_cast<int>(low | (static_cast<std::uint32_t>(high) << 16)));
}

struct Kernel {
  CoordLanes s, t;
  const int* texels;
  __m256i mulBR, mulGA, addBR, addGA, forced;
};

// One block of eight pixels at p; a short block (kPartial) reads and writes
// only the lanes in `keep`. Its other lanes still read texels inside the
// texture, and are dropped.
template <bool kBlend, bool kIdentity, bool kPartial>
SWFVIEW_AVX2 void Block(Kernel& k, std::uint32_t* out, __m256i keep) {
  const __m256i low = _mm256_set1_epi32(0x00FF00FF);
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i tex = _mm256_i32gather_epi32(k.texels, _mm256_add_epi32(k.s.whole, k.t.whole), 4);
  Advance(k.s);
  Advance(k.t);
  // Each channel x multiplier / 255 rounded, plus addend, saturated. With
  // multipliers 255 and addends 0 that is the texel itself.
  __m256i br = _mm256_and_si256(tex, low);
  __m256i ga = _mm256_and_si256(_mm256_srli_epi32(tex, 8), low);
  if constexpr (!kIdentity) {
    br = _mm256_min_epi16(_mm256_add_epi16(DivRound255(_mm256_mullo_epi16(br, k.mulBR)), k.addBR),
                          max);
    ga = _mm256_min_epi16(_mm256_add_epi16(DivRound255(_mm256_mullo_epi16(ga, k.mulGA)), k.addGA),
                          max);
  }
  __m256i* p = reinterpret_cast<__m256i*>(out);
  __m256i result;
  if constexpr (kBlend) {
    // Source alpha in both lanes of each pixel. Alpha 255 gives the source
    // and alpha 0 the target, exactly, so blocks wholly of one or the other
    // skip the arithmetic.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ga, 0xF5), 0xF5);
    const __m256i dst = kPartial ? _mm256_maskload_epi32(reinterpret_cast<const int*>(p), keep)
                                 : _mm256_loadu_si256(p);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, max)) == -1) {
      result = _mm256_or_si256(br, _mm256_slli_epi32(ga, 8));
    } else if (_mm256_testz_si256(alpha, alpha)) {
      result = dst;
    } else {
      const __m256i inverse = _mm256_sub_epi16(max, alpha);
      const __m256i dstBR = _mm256_and_si256(dst, low);
      const __m256i dstGA = _mm256_and_si256(_mm256_srli_epi32(dst, 8), low);
      br = DivRound255(
          _mm256_add_epi16(_mm256_mullo_epi16(br, alpha), _mm256_mullo_epi16(dstBR, inverse)));
      ga = DivRound255(
          _mm256_add_epi16(_mm256_mullo_epi16(ga, alpha), _mm256_mullo_epi16(dstGA, inverse)));
      result = _mm256_or_si256(br, _mm256_slli_epi32(ga, 8));
    }
  } else {
    result = _mm256_or_si256(br, _mm256_slli_epi32(ga, 8));
  }
  result = _mm256_or_si256(result, k.forced);
  if constexpr (kPartial) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), keep, result);
  } else {
    _mm256_storeu_si256(p, result);
  }
}

template <bool kBlend, bool kIdentity>
SWFVIEW_AVX2 void Run(Kernel& k, std::uint32_t* out, int count) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Block<kBlend, kIdentity, false>(k, out + i, _mm256_setzero_si256());
  }
  if (i < count) {
    const __m256i keep =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    Block<kBlend, kIdentity, true>(k, out + i, keep);
  }
}

}  // namespace

__attribute__((target("avx2"))) void ModulateAddSpanAvx2(std::uint32_t* out, int count,
                                                         const TexelWalk& walk,
                                                         const ModulateAdd& ma, bool blendOver,
                                                         std::uint32_t forcedBits) {
  const LaneWalk w = MakeLaneWalk(walk, kLanes);
  Kernel k{{Load(w.column), Load(w.sFraction), _mm256_set1_epi32(w.columnStep),
            _mm256_set1_epi32(w.sFractionStep), _mm256_set1_epi32(w.sFractionStepFlipped),
            _mm256_set1_epi32(w.lastColumn), _mm256_set1_epi32(w.width), _mm256_set1_epi32(1)},
           {Load(w.rowOffset), Load(w.tFraction), _mm256_set1_epi32(w.rowOffsetStep),
            _mm256_set1_epi32(w.tFractionStep), _mm256_set1_epi32(w.tFractionStepFlipped),
            _mm256_set1_epi32(w.lastRowOffset), _mm256_set1_epi32(w.wrapRowOffset),
            _mm256_set1_epi32(w.pitch)},
           reinterpret_cast<const int*>(walk.tex->texels),
           Pair(ma.mul[kBlue], ma.mul[kRed]),
           Pair(ma.mul[kGreen], ma.mul[kAlpha]),
           Pair(ma.add[kBlue], ma.add[kRed]),
           Pair(ma.add[kGreen], ma.add[kAlpha]),
           _mm256_set1_epi32(static_cast<int>(forcedBits))};
  if (IsIdentity(ma)) {
    if (blendOver) {
      Run<true, true>(k, out, count);
    } else {
      Run<false, true>(k, out, count);
    }
  } else if (blendOver) {
    Run<true, false>(k, out, count);
  } else {
    Run<false, false>(k, out, count);
  }
}

#else

void ModulateAddSpanAvx2(std::uint32_t* out, int count, const TexelWalk& walk,
                         const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits) {
  ModulateAddSpanPlain(out, count, walk, ma, blendOver, forcedBits);
}

#endif
