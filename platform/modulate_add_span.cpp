#include "platform/modulate_add_span.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool MatchModulateAdd(const ChannelTables& tables, D3DCOLOR diffuse, D3DCOLOR specular,
                      ModulateAdd* out) {
  for (int ch = 0; ch < 4; ++ch) {
    const int d = ChannelOf(diffuse, ch);
    const int s = ChannelOf(specular, ch);
    const int candidates[4][2] = {{d, s}, {d, 0}, {255, s}, {255, 0}};
    bool found = false;
    for (const auto& c : candidates) {
      bool all = true;
      for (int v = 0; v < 256 && all; ++v) {
        const std::uint32_t want =
            static_cast<std::uint32_t>(std::min(DivRound255(v * c[0]) + c[1], 255)) << (8 * ch);
        all = tables.table[ch][v] == want;
      }
      if (all) {
        out->mul[ch] = static_cast<std::uint8_t>(c[0]);
        out->add[ch] = static_cast<std::uint8_t>(c[1]);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

namespace {

inline std::uint32_t ModulateAddPixel(std::uint32_t texel, const ModulateAdd& ma) {
  std::uint32_t c = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int v = ChannelOf(texel, ch);
    c |= static_cast<std::uint32_t>(std::min(DivRound255(v * ma.mul[ch]) + ma.add[ch], 255))
         << (8 * ch);
  }
  return c;
}

#if defined(__SSE2__)
// x / 255 rounded for 16-bit lanes holding at most 255 x 255:
// t = x + 128, (t + (t >> 8)) >> 8.
inline __m128i DivRound255x8(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels as eight 16-bit lanes: modulate, add, saturate, and blend.
inline __m128i Shade2(__m128i texels, __m128i dst, __m128i mul, __m128i add, bool blendOver) {
  __m128i c = _mm_add_epi16(DivRound255x8(_mm_mullo_epi16(texels, mul)), add);
  c = _mm_min_epi16(c, _mm_set1_epi16(255));
  if (!blendOver) return c;
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return DivRound255x8(_mm_add_epi16(_mm_mullo_epi16(c, alpha), _mm_mullo_epi16(dst, inverse)));
}
#endif

}  // namespace

void ModulateAddSpan(std::uint32_t* out, int count, TexelWalk walk, const ModulateAdd& ma,
                     bool blendOver, std::uint32_t forcedBits) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i mul = _mm_setr_epi16(ma.mul[0], ma.mul[1], ma.mul[2], ma.mul[3], ma.mul[0],
                                     ma.mul[1], ma.mul[2], ma.mul[3]);
  const __m128i add = _mm_setr_epi16(ma.add[0], ma.add[1], ma.add[2], ma.add[3], ma.add[0],
                                     ma.add[1], ma.add[2], ma.add[3]);
  const __m128i zero = _mm_setzero_si128();
  const __m128i forced = _mm_set1_epi32(static_cast<int>(forcedBits));
  for (; i + 4 <= count; i += 4) {
    const std::uint32_t t0 = walk.Next();
    const std::uint32_t t1 = walk.Next();
    const std::uint32_t t2 = walk.Next();
    const std::uint32_t t3 = walk.Next();
    const __m128i texels = _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1),
                                          static_cast<int>(t2), static_cast<int>(t3));
    __m128i* p = reinterpret_cast<__m128i*>(out + i);
    const __m128i dst = blendOver ? _mm_loadu_si128(p) : zero;
    const __m128i lo =
        Shade2(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(dst, zero), mul, add, blendOver);
    const __m128i hi =
        Shade2(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(dst, zero), mul, add, blendOver);
    _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(lo, hi), forced));
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t c = ModulateAddPixel(walk.Next(), ma);
    out[i] = (blendOver ? BlendSrcAlphaOver(c, out[i]) : c) | forcedBits;
  }
}
