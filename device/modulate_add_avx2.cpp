// The textured fill kernel eight pixels at a time with AVX2: the arithmetic
// of modulate_add_lanes.h on AVX2 registers, texels fetched by row loads or
// a gather. The functions here carry the avx2 target attribute themselves,
// so nothing else in this file, and nothing inlined from headers into other
// files, is built for AVX2; they run only when the processor has it
// (KernelSetAvailable).
#include "device/modulate_add_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define SWFVIEW_AVX2 __attribute__((target("avx2"), always_inline)) inline
#define SWFVIEW_LANES SWFVIEW_AVX2
#include "device/modulate_add_lanes.h"

namespace {

constexpr int kLanes = 8;

// One AVX2 instruction for each of the operations the arithmetic uses.
struct Avx2 {
  using Reg = __m256i;
  SWFVIEW_AVX2 static Reg Load(const std::int32_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  }
  SWFVIEW_AVX2 static Reg Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  SWFVIEW_AVX2 static Reg Set32(std::int32_t v) { return _mm256_set1_epi32(v); }
  SWFVIEW_AVX2 static Reg Zero() { return _mm256_setzero_si256(); }
  SWFVIEW_AVX2 static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  SWFVIEW_AVX2 static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  SWFVIEW_AVX2 static Reg MulLo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  SWFVIEW_AVX2 static Reg MulHiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
  SWFVIEW_AVX2 static Reg Min16(Reg a, Reg b) { return _mm256_min_epi16(a, b); }
  SWFVIEW_AVX2 static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
  SWFVIEW_AVX2 static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
  SWFVIEW_AVX2 static Reg CmpGt32(Reg a, Reg b) { return _mm256_cmpgt_epi32(a, b); }
  SWFVIEW_AVX2 static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  SWFVIEW_AVX2 static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  SWFVIEW_AVX2 static Reg Equal16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
  SWFVIEW_AVX2 static Reg Equal32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  SWFVIEW_AVX2 static Reg HighBytes16(Reg a) { return _mm256_srli_epi16(a, 8); }
  SWFVIEW_AVX2 static Reg ToHighBytes16(Reg a) { return _mm256_slli_epi16(a, 8); }
  SWFVIEW_AVX2 static Reg AlphaPairs(Reg a) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xF5), 0xF5);
  }
  SWFVIEW_AVX2 static bool AllSet(Reg mask) { return _mm256_movemask_epi8(mask) == -1; }
  SWFVIEW_AVX2 static bool IsZero(Reg a) { return _mm256_testz_si256(a, a) != 0; }
  SWFVIEW_AVX2 static Reg WrapOnce(Reg whole, Reg /*last*/, Reg size) {
    return _mm256_min_epu32(whole, _mm256_sub_epi32(whole, size));
  }
};

using Lanes = ModulateAddLanes<Avx2>;
using Walk = Lanes::Walk;

// The eight texels under the lanes. Where the triangle's steps keep a
// block within two texture rows and eight columns (SpanConstants::window),
// they are two row loads and two permutes, when the columns really lie so
// (not across a wrap); otherwise, and always without a window, a gather.
// Under a window the rows need no check: t moves less than a row over the
// block, and monotonically, so lanes 0 and 7 hold its one or two rows (a
// wrap from the last row to the first leaves two rows too).
template <bool kWindow>
SWFVIEW_AVX2 __m256i Fetch(const SpanConstants& k, const Walk& w, const int* texels) {
  if constexpr (kWindow) {
    const __m256i first = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi32(kLanes - 1);
    // Columns from the smaller end's on, but never reading past the row's
    // memory (every column is below the pitch).
    const __m256i base =
        _mm256_min_epi32(_mm256_min_epi32(_mm256_permutevar8x32_epi32(w.s.whole, first),
                                          _mm256_permutevar8x32_epi32(w.s.whole, last)),
                         Avx2::Load(k.windowLimit));
    const __m256i column = _mm256_sub_epi32(w.s.whole, base);
    const __m256i rowA = _mm256_permutevar8x32_epi32(w.t.whole, first);
    const __m256i rowB = _mm256_permutevar8x32_epi32(w.t.whole, last);
    const __m256i inWindow = _mm256_cmpeq_epi32(_mm256_min_epu32(column, last), column);
    if (_mm256_movemask_epi8(inWindow) == -1) {
      const __m256i inA = _mm256_cmpeq_epi32(w.t.whole, rowA);
      const int* row = texels + _mm256_cvtsi256_si32(base);
      const __m256i a =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + _mm256_cvtsi256_si32(rowA)));
      const __m256i b =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + _mm256_cvtsi256_si32(rowB)));
      return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(b, column),
                                _mm256_permutevar8x32_epi32(a, column), inA);
    }
  }
  return _mm256_i32gather_epi32(texels, Lanes::Index(w), 4);
}

// How a block meets the span's end: wholly inside it; the span's last few
// pixels with eight pixels of the row there to read (those past the span are
// written back as they were); or the last few pixels at the row's end, read
// and written through masks. The lanes past the span still read texels
// inside the texture, and are dropped.
enum class Edge { kInside, kMerged, kMasked };

// Stores a block's result; at the span's end only the lanes in `keep`
// (dst: what the target held).
template <Edge kEdge>
SWFVIEW_AVX2 void Store(__m256i* p, __m256i result, __m256i dst, __m256i keep) {
  if constexpr (kEdge == Edge::kMasked) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), keep, result);
  } else if constexpr (kEdge == Edge::kMerged) {
    _mm256_storeu_si256(p, _mm256_blendv_epi8(dst, result, keep));
  } else {
    _mm256_storeu_si256(p, result);
  }
}

struct Variant {
  bool blend;     // over the target with source alpha
  bool identity;  // multipliers 255, addends 0
  bool window;    // see Fetch
};

template <Variant kV, Edge kEdge>
SWFVIEW_AVX2 void Block(const SpanConstants& k, Walk& w, const int* texels, std::uint32_t* out,
                        __m256i keep) {
  const __m256i tex = Fetch<kV.window>(k, w, texels);
  Lanes::Step(k, w);
  __m256i* p = reinterpret_cast<__m256i*>(out);
  __m256i dst = _mm256_setzero_si256();
  if constexpr (kEdge == Edge::kMasked) {
    dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(p), keep);
  } else if constexpr (kV.blend || kEdge == Edge::kMerged) {
    dst = _mm256_loadu_si256(p);
  }
  Store<kEdge>(p, Lanes::Shade<kV.blend, kV.identity>(k, tex, dst), dst, keep);
}

template <Variant kV>
SWFVIEW_AVX2 void Run(const SpanConstants& k, const TexelWalk& walk, std::uint32_t* out, int count,
                      const std::uint32_t* rowEnd) {
  Walk w = Lanes::StartWalk(k, walk);
  const int* texels = reinterpret_cast<const int*>(walk.tex->texels);
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Block<kV, Edge::kInside>(k, w, texels, out + i, _mm256_setzero_si256());
  }
  if (i < count) {
    const __m256i keep =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (rowEnd - (out + i) >= kLanes) {
      Block<kV, Edge::kMerged>(k, w, texels, out + i, keep);
    } else {
      Block<kV, Edge::kMasked>(k, w, texels, out + i, keep);
    }
  }
}

template <bool kBlend, bool kIdentity>
SWFVIEW_AVX2 void RunWindowed(const SpanConstants& k, const TexelWalk& walk, std::uint32_t* out,
                              int count, const std::uint32_t* rowEnd) {
  if (k.window) {
    Run<Variant{kBlend, kIdentity, true}>(k, walk, out, count, rowEnd);
  } else {
    Run<Variant{kBlend, kIdentity, false}>(k, walk, out, count, rowEnd);
  }
}

}  // namespace

__attribute__((target("avx2"))) void ModulateAddSpanAvx2(const SpanConstants& k, std::uint32_t* out,
                                                         int count, const TexelWalk& walk,
                                                         const std::uint32_t* rowEnd) {
  if (k.identity) {
    if (k.blendOver) {
      RunWindowed<true, true>(k, walk, out, count, rowEnd);
    } else {
      RunWindowed<false, true>(k, walk, out, count, rowEnd);
    }
  } else if (k.blendOver) {
    RunWindowed<true, false>(k, walk, out, count, rowEnd);
  } else {
    RunWindowed<false, false>(k, walk, out, count, rowEnd);
  }
}

#else

void ModulateAddSpanAvx2(const SpanConstants& k, std::uint32_t* out, int count,
                         const TexelWalk& walk, const std::uint32_t* rowEnd) {
  ModulateAddSpanPlain(k, out, count, walk, rowEnd);
}

#endif
