// ModulateAddSpan four pixels at a time with SSE2.
#include <cstring>

#include "platform/modulate_add_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

namespace {

constexpr int kLanes = 4;

// x / 255 rounded to nearest for 16-bit lanes holding at most 255 x 255:
// ((x + 128) x 257) >> 16, which is (t + (t >> 8)) >> 8 for t = x + 128.
inline __m128i DivRound255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// One coordinate's lanes (see LaneWalk).
struct CoordLanes {
  __m128i whole, fraction;
  __m128i wholeStep, fractionStep, fractionStepFlipped, last, wrap, carry;
  void Advance() {
    fraction = _mm_add_epi32(fraction, fractionStep);
    const __m128i carried = _mm_cmpgt_epi32(fractionStepFlipped, fraction);
    whole = _mm_add_epi32(_mm_add_epi32(whole, wholeStep), _mm_and_si128(carried, carry));
    whole = _mm_sub_epi32(whole, _mm_and_si128(_mm_cmpgt_epi32(whole, last), wrap));
  }
};

inline __m128i Load(const std::int32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Per pixel: a channel pair, (blue, red) or (green, alpha), as two 16-bit
// lanes.
inline __m128i Pair(std::uint8_t low, std::uint8_t high) {
  return _mm_set1_epi32(static_cast<int>(low | (static_cast<std::uint32_t>(high) << 16)));
}

struct Kernel {
  CoordLanes s, t;
  const std::uint32_t* texels;
  __m128i mulBR, mulGA, addBR, addGA, forced;
};

// One block of four pixels at out (a short last block works on a copy of
// its pixels; its lanes past the span still read texels inside the
// texture, and are dropped).
template <bool kBlend, bool kIdentity>
inline void Block(Kernel& k, std::uint32_t* out) {
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i max = _mm_set1_epi16(255);
  alignas(16) std::int32_t index[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi32(k.s.whole, k.t.whole));
  const __m128i tex =
      _mm_setr_epi32(static_cast<int>(k.texels[index[0]]), static_cast<int>(k.texels[index[1]]),
                     static_cast<int>(k.texels[index[2]]), static_cast<int>(k.texels[index[3]]));
  k.s.Advance();
  k.t.Advance();
  // Each channel x multiplier / 255 rounded, plus addend, saturated. With
  // multipliers 255 and addends 0 that is the texel itself.
  __m128i br = _mm_and_si128(tex, low);
  __m128i ga = _mm_and_si128(_mm_srli_epi32(tex, 8), low);
  if constexpr (!kIdentity) {
    br = _mm_min_epi16(_mm_add_epi16(DivRound255(_mm_mullo_epi16(br, k.mulBR)), k.addBR), max);
    ga = _mm_min_epi16(_mm_add_epi16(DivRound255(_mm_mullo_epi16(ga, k.mulGA)), k.addGA), max);
  }
  __m128i* p = reinterpret_cast<__m128i*>(out);
  __m128i result;
  if constexpr (kBlend) {
    // Source alpha in both lanes of each pixel. Alpha 255 gives the source
    // and alpha 0 the target, exactly, so blocks wholly of one or the other
    // skip the arithmetic.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, 0xF5), 0xF5);
    const __m128i dst = _mm_loadu_si128(p);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, max)) == 0xFFFF) {
      result = _mm_or_si128(br, _mm_slli_epi32(ga, 8));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_setzero_si128())) == 0xFFFF) {
      result = dst;
    } else {
      const __m128i inverse = _mm_sub_epi16(max, alpha);
      const __m128i dstBR = _mm_and_si128(dst, low);
      const __m128i dstGA = _mm_and_si128(_mm_srli_epi32(dst, 8), low);
      br = DivRound255(_mm_add_epi16(_mm_mullo_epi16(br, alpha), _mm_mullo_epi16(dstBR, inverse)));
      ga = DivRound255(_mm_add_epi16(_mm_mullo_epi16(ga, alpha), _mm_mullo_epi16(dstGA, inverse)));
      result = _mm_or_si128(br, _mm_slli_epi32(ga, 8));
    }
  } else {
    result = _mm_or_si128(br, _mm_slli_epi32(ga, 8));
  }
  _mm_storeu_si128(p, _mm_or_si128(result, k.forced));
}

template <bool kBlend, bool kIdentity>
void Run(Kernel& k, std::uint32_t* out, int count) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) Block<kBlend, kIdentity>(k, out + i);
  if (i < count) {
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(count - i);
    alignas(16) std::uint32_t part[kLanes] = {};
    std::memcpy(part, out + i, bytes);
    Block<kBlend, kIdentity>(k, part);
    std::memcpy(out + i, part, bytes);
  }
}

}  // namespace

void ModulateAddSpanSse2(std::uint32_t* out, int count, const TexelWalk& walk,
                         const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits) {
  const LaneWalk w = MakeLaneWalk(walk, kLanes);
  Kernel k{
      {Load(w.column), Load(w.sFraction), _mm_set1_epi32(w.columnStep),
       _mm_set1_epi32(w.sFractionStep), _mm_set1_epi32(w.sFractionStepFlipped),
       _mm_set1_epi32(w.lastColumn), _mm_set1_epi32(w.width), _mm_set1_epi32(1)},
      {Load(w.rowOffset), Load(w.tFraction), _mm_set1_epi32(w.rowOffsetStep),
       _mm_set1_epi32(w.tFractionStep), _mm_set1_epi32(w.tFractionStepFlipped),
       _mm_set1_epi32(w.lastRowOffset), _mm_set1_epi32(w.wrapRowOffset), _mm_set1_epi32(w.pitch)},
      walk.tex->texels,
      Pair(ma.mul[kBlue], ma.mul[kRed]),
      Pair(ma.mul[kGreen], ma.mul[kAlpha]),
      Pair(ma.add[kBlue], ma.add[kRed]),
      Pair(ma.add[kGreen], ma.add[kAlpha]),
      _mm_set1_epi32(static_cast<int>(forcedBits))};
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

void ModulateAddSpanSse2(std::uint32_t* out, int count, const TexelWalk& walk,
                         const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits) {
  ModulateAddSpanPlain(out, count, walk, ma, blendOver, forcedBits);
}

#endif
