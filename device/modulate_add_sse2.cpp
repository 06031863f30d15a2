// The textured fill kernel four pixels at a time with SSE2: the arithmetic
// of modulate_add_lanes.h on SSE2 registers, texels fetched one by one.
#include <cstring>

#include "device/modulate_add_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

#define SWFVIEW_LANES inline
#include "device/modulate_add_lanes.h"

namespace {

constexpr int kLanes = 4;

// One SSE2 instruction for each of the operations the arithmetic uses.
struct Sse2 {
  using Reg = __m128i;
  static Reg Load(const std::int32_t* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  }
  static Reg Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Reg Set32(std::int32_t v) { return _mm_set1_epi32(v); }
  static Reg Zero() { return _mm_setzero_si128(); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg MulLo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
  static Reg Min16(Reg a, Reg b) { return _mm_min_epi16(a, b); }
  static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
  static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
  static Reg CmpGt32(Reg a, Reg b) { return _mm_cmpgt_epi32(a, b); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg Equal16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
  static Reg Equal32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  static Reg HighBytes16(Reg a) { return _mm_srli_epi16(a, 8); }
  static Reg ToHighBytes16(Reg a) { return _mm_slli_epi16(a, 8); }
  static Reg AlphaPairs(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xF5), 0xF5); }
  static bool AllSet(Reg mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static bool IsZero(Reg a) { return AllSet(_mm_cmpeq_epi8(a, _mm_setzero_si128())); }
  static Reg WrapOnce(Reg whole, Reg last, Reg size) {
    return _mm_sub_epi32(whole, _mm_and_si128(_mm_cmpgt_epi32(whole, last), size));
  }
};

using Lanes = ModulateAddLanes<Sse2>;

// One block of four pixels at out: wholly inside the span, or (kMerged) the
// span's last few pixels with four pixels of the row there to read, those
// past the span written back as they were. The lanes past the span still
// read texels inside the texture, and are dropped.
template <bool kBlend, bool kIdentity, bool kMerged>
inline void Block(const SpanConstants& k, Lanes::Walk& w, const std::uint32_t* texels,
                  std::uint32_t* out, __m128i keep) {
  alignas(16) std::int32_t index[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), Lanes::Index(w));
  const __m128i tex =
      _mm_setr_epi32(static_cast<int>(texels[index[0]]), static_cast<int>(texels[index[1]]),
                     static_cast<int>(texels[index[2]]), static_cast<int>(texels[index[3]]));
  Lanes::Step(k, w);
  __m128i* p = reinterpret_cast<__m128i*>(out);
  const __m128i dst = kBlend || kMerged ? _mm_loadu_si128(p) : _mm_setzero_si128();
  __m128i result = Lanes::Shade<kBlend, kIdentity>(k, tex, dst);
  if constexpr (kMerged) {
    result = _mm_or_si128(_mm_and_si128(keep, result), _mm_andnot_si128(keep, dst));
  }
  _mm_storeu_si128(p, result);
}

template <bool kBlend, bool kIdentity>
void Run(const SpanConstants& k, Lanes::Walk& w, const std::uint32_t* texels, std::uint32_t* out,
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
  Lanes::Walk w = Lanes::StartWalk(k, walk);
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
