// The textured fill kernel eight pixels at a time with AVX2. The functions
// here carry the avx2 target attribute themselves, so nothing else in this
// file, and nothing inlined from headers into other files, is built for
// AVX2; they run only when the processor has it (KernelSetAvailable).
#include "device/modulate_add_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define SWFVIEW_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace {

constexpr int kLanes = 8;

SWFVIEW_AVX2 __m256i Load(const std::int32_t* p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

// x / 255 rounded to nearest for 16-bit lanes holding at most 255 x 255:
// ((x + 128) x 257) >> 16, which is (t + (t >> 8)) >> 8 for t = x + 128.
SWFVIEW_AVX2 __m256i DivRound255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// One coordinate of the eight lanes (see SpanConstants).
struct CoordLanes {
  __m256i whole, fraction;  // fraction flipped
};

// c + (whole, fraction) with the fraction's carry, wrapped once: a whole
// part w at or past the size has w - size below it as unsigned numbers,
// one below the size has w - size above it (the subtraction wraps round),
// so the smaller of the two is the wrapped value.
SWFVIEW_AVX2 void Add(CoordLanes& c, __m256i whole, __m256i fraction, __m256i fractionFlipped,
                      const SpanConstants::Coord& k) {
  c.fraction = _mm256_add_epi32(c.fraction, fraction);
  const __m256i carried = _mm256_cmpgt_epi32(fractionFlipped, c.fraction);
  c.whole =
      _mm256_add_epi32(_mm256_add_epi32(c.whole, whole), _mm256_and_si256(carried, Load(k.carry)));
  c.whole = _mm256_min_epu32(c.whole, _mm256_sub_epi32(c.whole, Load(k.wrap)));
}

// Lane k at the walk's position plus k steps.
SWFVIEW_AVX2 CoordLanes Start(const WrapCoord& w, const SpanConstants::Coord& k) {
  CoordLanes c{_mm256_set1_epi32(static_cast<std::int32_t>(w.pos >> 32) * k.scale),
               _mm256_set1_epi32(
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(w.pos) ^ 0x80000000u))};
  Add(c, Load(k.offsetWhole), Load(k.offsetFraction), Load(k.offsetFractionFlipped), k);
  return c;
}

struct Walk {
  CoordLanes s, t;
  // One block's steps, held in registers across the loop.
  __m256i sWhole, sFraction, sFlipped, tWhole, tFraction, tFlipped;
};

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
                         Load(k.windowLimit));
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
  return _mm256_i32gather_epi32(texels, _mm256_add_epi32(w.s.whole, w.t.whole), 4);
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
  const __m256i low = _mm256_set1_epi32(0x00FF00FF);
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i tex = Fetch<kV.window>(k, w, texels);
  Add(w.s, w.sWhole, w.sFraction, w.sFlipped, k.s);
  Add(w.t, w.tWhole, w.tFraction, w.tFlipped, k.t);
  __m256i* p = reinterpret_cast<__m256i*>(out);
  __m256i dst = _mm256_setzero_si256();
  if constexpr (kEdge == Edge::kMasked) {
    dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(p), keep);
  } else if constexpr (kV.blend || kEdge == Edge::kMerged) {
    dst = _mm256_loadu_si256(p);
  }
  if constexpr (kV.identity && kV.blend) {
    // The texel itself; wholly opaque, it is the result.
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(tex, opaque), opaque)) == -1) {
      Store<kEdge>(p, _mm256_or_si256(tex, Load(k.forced)), dst, keep);
      return;
    }
  }
  // Channel pairs (blue, red) and (green, alpha) in 16-bit lanes; each
  // channel x multiplier / 255 rounded, plus addend, saturated (with
  // multipliers 255 and addends 0 that is the texel itself).
  __m256i br = _mm256_and_si256(tex, low);
  __m256i ga = _mm256_srli_epi16(tex, 8);
  if constexpr (!kV.identity) {
    br = _mm256_min_epi16(
        _mm256_add_epi16(DivRound255(_mm256_mullo_epi16(br, Load(k.mulBR))), Load(k.addBR)), max);
    ga = _mm256_min_epi16(
        _mm256_add_epi16(DivRound255(_mm256_mullo_epi16(ga, Load(k.mulGA))), Load(k.addGA)), max);
  }
  __m256i result;
  if constexpr (kV.blend) {
    // Source alpha in both lanes of each pixel. Alpha 255 gives the source
    // and alpha 0 the target, exactly, so blocks wholly of one or the other
    // skip the arithmetic.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ga, 0xF5), 0xF5);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, max)) == -1) {
      result = _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
    } else if (_mm256_testz_si256(alpha, alpha)) {
      result = dst;
    } else {
      const __m256i inverse = _mm256_sub_epi16(max, alpha);
      const __m256i dstBR = _mm256_and_si256(dst, low);
      const __m256i dstGA = _mm256_srli_epi16(dst, 8);
      br = DivRound255(
          _mm256_add_epi16(_mm256_mullo_epi16(br, alpha), _mm256_mullo_epi16(dstBR, inverse)));
      ga = DivRound255(
          _mm256_add_epi16(_mm256_mullo_epi16(ga, alpha), _mm256_mullo_epi16(dstGA, inverse)));
      result = _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
    }
  } else {
    result = _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
  }
  Store<kEdge>(p, _mm256_or_si256(result, Load(k.forced)), dst, keep);
}

template <Variant kV>
SWFVIEW_AVX2 void Run(const SpanConstants& k, const TexelWalk& walk, std::uint32_t* out, int count,
                      const std::uint32_t* rowEnd) {
  Walk w{Start(walk.s, k.s),
         Start(walk.t, k.t),
         Load(k.s.blockWhole),
         Load(k.s.blockFraction),
         Load(k.s.blockFractionFlipped),
         Load(k.t.blockWhole),
         Load(k.t.blockFraction),
         Load(k.t.blockFractionFlipped)};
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
