// The textured fill kernel four pixels at a time with SSE2.
#include <cstring>

#include "device/modulate_add_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

namespace {

constexpr int kLanes = 4;

inline __m128i Load(const std::int32_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// x / 255 rounded to nearest for 16-bit lanes holding at most 255 x 255:
// ((x + 128) x 257) >> 16, which is (t + (t >> 8)) >> 8 for t = x + 128.
inline __m128i DivRound255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// One coordinate of the four lanes (see SpanConstants).
struct CoordLanes {
  __m128i whole, fraction;  // fraction flipped
};

// c + (whole, fraction) with the fraction's carry, wrapped once.
inline void Add(CoordLanes& c, __m128i whole, __m128i fraction, __m128i fractionFlipped,
                const SpanConstants::Coord& k) {
  c.fraction = _mm_add_epi32(c.fraction, fraction);
  const __m128i carried = _mm_cmpgt_epi32(fractionFlipped, c.fraction);
  c.whole = _mm_add_epi32(_mm_add_epi32(c.whole, whole), _mm_and_si128(carried, Load(k.carry)));
  c.whole =
      _mm_sub_epi32(c.whole, _mm_and_si128(_mm_cmpgt_epi32(c.whole, Load(k.last)), Load(k.wrap)));
}

// Lane k at the walk's position plus k steps.
inline CoordLanes Start(const WrapCoord& w, const SpanConstants::Coord& k) {
  CoordLanes c{
      _mm_set1_epi32(static_cast<std::int32_t>(w.pos >> 32) * k.scale),
      _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(w.pos) ^ 0x80000000u))};
  Add(c, Load(k.offsetWhole), Load(k.offsetFraction), Load(k.offsetFractionFlipped), k);
  return c;
}

struct Walk {
  CoordLanes s, t;
  __m128i sWhole, sFraction, sFlipped, tWhole, tFraction, tFlipped;
};

// One block of four pixels at out: wholly inside the span, or (kMerged) the
// span's last few pixels with four pixels of the row there to read, those
// past the span written back as they were. The lanes past the span still
// read texels inside the texture, and are dropped.
template <bool kBlend, bool kIdentity, bool kMerged>
inline void Block(const SpanConstants& k, Walk& w, const std::uint32_t* texels, std::uint32_t* out,
                  __m128i keep) {
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i max = _mm_set1_epi16(255);
  alignas(16) std::int32_t index[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi32(w.s.whole, w.t.whole));
  const __m128i tex =
      _mm_setr_epi32(static_cast<int>(texels[index[0]]), static_cast<int>(texels[index[1]]),
                     static_cast<int>(texels[index[2]]), static_cast<int>(texels[index[3]]));
  Add(w.s, w.sWhole, w.sFraction, w.sFlipped, k.s);
  Add(w.t, w.tWhole, w.tFraction, w.tFlipped, k.t);
  __m128i* p = reinterpret_cast<__m128i*>(out);
  const __m128i dst = kBlend || kMerged ? _mm_loadu_si128(p) : _mm_setzero_si128();
  __m128i result;
  if constexpr (kIdentity && kBlend) {
    // The texel itself; wholly opaque, it is the result.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(tex, opaque), opaque)) == 0xFFFF) {
      result = _mm_or_si128(tex, Load(k.forced));
      if constexpr (kMerged) {
        result = _mm_or_si128(_mm_and_si128(keep, result), _mm_andnot_si128(keep, dst));
      }
      _mm_storeu_si128(p, result);
      return;
    }
  }
  // Each channel x multiplier / 255 rounded, plus addend, saturated. With
  // multipliers 255 and addends 0 that is the texel itself.
  __m128i br = _mm_and_si128(tex, low);
  __m128i ga = _mm_and_si128(_mm_srli_epi32(tex, 8), low);
  if constexpr (!kIdentity) {
    br = _mm_min_epi16(
        _mm_add_epi16(DivRound255(_mm_mullo_epi16(br, Load(k.mulBR))), Load(k.addBR)), max);
    ga = _mm_min_epi16(
        _mm_add_epi16(DivRound255(_mm_mullo_epi16(ga, Load(k.mulGA))), Load(k.addGA)), max);
  }
  if constexpr (kBlend) {
    // Source alpha in both lanes of each pixel. Alpha 255 gives the source
    // and alpha 0 the target, exactly, so blocks wholly of one or the other
    // skip the arithmetic.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, 0xF5), 0xF5);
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
  result = _mm_or_si128(result, Load(k.forced));
  if constexpr (kMerged) {
    result = _mm_or_si128(_mm_and_si128(keep, result), _mm_andnot_si128(keep, dst));
  }
  _mm_storeu_si128(p, result);
}

template <bool kBlend, bool kIdentity>
void Run(const SpanConstants& k, Walk& w, const std::uint32_t* texels, std::uint32_t* out,
         int count, const std::uint32_t* rowEnd) {
  int i = 0;
  const __m128i none = _mm_setzero_si128();
  for (; i + kLanes <= count; i += kLanes) {
    Block<kBlend, kIdentity, false>(k, w, texels, out + i, none);
  }
  if (i == count) return;
  const __m128i keep = _mm_cmpgt_epi32(_mm_set1_epi32(count - i), _mm_setr_epi32(0, 1, 2, 3));
  if (rowEnd - (out + i) >= kLanes) {
    Block<kBlend, kIdentity, true>(k, w, texels, out + i, keep);
  } else {
    // At the row's end: on a copy of the last pixels.
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(count - i);
    alignas(16) std::uint32_t part[kLanes] = {};
    std::memcpy(part, out + i, bytes);
    Block<kBlend, kIdentity, false>(k, w, texels, part, none);
    std::memcpy(out + i, part, bytes);
  }
}

}  // namespace

void ModulateAddSpanSse2(const SpanConstants& k, std::uint32_t* out, int count,
                         const TexelWalk& walk, const std::uint32_t* rowEnd) {
  Walk w{Start(walk.s, k.s),
         Start(walk.t, k.t),
         Load(k.s.blockWhole),
         Load(k.s.blockFraction),
         Load(k.s.blockFractionFlipped),
         Load(k.t.blockWhole),
         Load(k.t.blockFraction),
         Load(k.t.blockFractionFlipped)};
  const std::uint32_t* texels = walk.tex->texels;
  if (k.identity) {
    if (k.blendOver) {
      Run<true, true>(k, w, texels, out, count, rowEnd);
    } else {
      Run<false, true>(k, w, texels, out, count, rowEnd);
    }
  } else if (k.blendOver) {
    Run<true, false>(k, w, texels, out, count, rowEnd);
  } else {
    Run<false, false>(k, w, texels, out, count, rowEnd);
  }
}

#else

void ModulateAddSpanSse2(const SpanConstants& k, std::uint32_t* out, int count,
                         const TexelWalk& walk, const std::uint32_t* rowEnd) {
  ModulateAddSpanPlain(k, out, count, walk, rowEnd);
}

#endif
