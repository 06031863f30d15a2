#pragma once
// The arithmetic of the textured-fill span kernel on one block of lanes,
// written once for every instruction set: modulate_add_sse2.cpp (four
// lanes) and modulate_add_avx2.cpp (eight) instantiate it with their own
// operations, each one instruction on every lane, so that both do the same
// exact operations in the same order and give the same pixels by
// construction. Fetching a block's texels and meeting the span's end are
// each instruction set's own.
//
// The operations (Ops) give: Reg, the register; Load (an aligned block of
// SpanConstants lanes), Set16, Set32, Zero; Add16, Sub16, MulLo16, MulHiU16
// and Min16 on 16-bit lanes; Add32, Sub32 and CmpGt32 (signed) on 32-bit
// lanes; And, Or; Equal16 and Equal32 (all ones where equal); HighBytes16
// and ToHighBytes16 (each 16-bit lane shifted right, or left, by 8);
// AlphaPairs (lanes 1 and 3 of each four 16-bit lanes copied over lanes 0
// and 2); AllSet (every bit of a mask set) and IsZero; and WrapOnce(whole,
// last, size), the whole part less the size where it passed the last one,
// for whole parts below twice the size (a compare and a subtraction, or
// with AVX2 the smaller of w and w - size as unsigned numbers, which is
// the same: at or past the size w - size is the smaller, below it the
// subtraction wraps round above w).
//
// An including file defines SWFVIEW_LANES first: the attributes its vector
// functions carry (the AVX2 file's target attribute, so that nothing but
// those functions is built for AVX2). The template lives in an unnamed
// namespace: each file's copy is its own, and none can be picked by the
// linker for another file.
#include <cstdint>

#include "device/modulate_add_span.h"

#ifndef SWFVIEW_LANES
#error "define SWFVIEW_LANES before including device/modulate_add_lanes.h"
#endif

namespace {

template <typename Ops>
struct ModulateAddLanes {
  using Reg = typename Ops::Reg;

  // One coordinate of the lanes (see SpanConstants): its whole part and
  // its fraction, the fraction with its top bit flipped.
  struct Coord {
    Reg whole, fraction;
  };

  struct Walk {
    Coord s, t;
    // One block's steps, held in registers across the loop.
    Reg sWhole, sFraction, sFlipped, tWhole, tFraction, tFlipped;
  };

  // x / 255 rounded to nearest for 16-bit lanes holding at most 255 x 255:
  // ((x + 128) x 257) >> 16, which is (t + (t >> 8)) >> 8 for t = x + 128.
  SWFVIEW_LANES static Reg DivRound255(Reg x) {
    return Ops::MulHiU16(Ops::Add16(x, Ops::Set16(128)), Ops::Set16(257));
  }

  // c + (whole, fraction) with the fraction's carry, then the size taken
  // off once where the whole part passed the last one.
  SWFVIEW_LANES static void Add(Coord& c, Reg whole, Reg fraction, Reg fractionFlipped,
                                const SpanConstants::Coord& k) {
    c.fraction = Ops::Add32(c.fraction, fraction);
    const Reg carried = Ops::CmpGt32(fractionFlipped, c.fraction);
    c.whole = Ops::Add32(Ops::Add32(c.whole, whole), Ops::And(carried, Ops::Load(k.carry)));
    c.whole = Ops::WrapOnce(c.whole, Ops::Load(k.last), Ops::Load(k.wrap));
  }

  // Lane k at the walk's position plus k steps.
  SWFVIEW_LANES static Coord Start(const WrapCoord& w, const SpanConstants::Coord& k) {
    Coord c{Ops::Set32(static_cast<std::int32_t>(w.pos >> 32) * k.scale),
            Ops::Set32(static_cast<std::int32_t>(static_cast<std::uint32_t>(w.pos) ^
                                                 0x80000000u))};
    Add(c, Ops::Load(k.offsetWhole), Ops::Load(k.offsetFraction),
        Ops::Load(k.offsetFractionFlipped), k);
    return c;
  }

  SWFVIEW_LANES static Walk StartWalk(const SpanConstants& k, const TexelWalk& walk) {
    return Walk{Start(walk.s, k.s),
                Start(walk.t, k.t),
                Ops::Load(k.s.blockWhole),
                Ops::Load(k.s.blockFraction),
                Ops::Load(k.s.blockFractionFlipped),
                Ops::Load(k.t.blockWhole),
                Ops::Load(k.t.blockFraction),
                Ops::Load(k.t.blockFractionFlipped)};
  }

  // The texel index of every lane: column plus row offset.
  SWFVIEW_LANES static Reg Index(const Walk& w) { return Ops::Add32(w.s.whole, w.t.whole); }

  // Every lane on by one block.
  SWFVIEW_LANES static void Step(const SpanConstants& k, Walk& w) {
    Add(w.s, w.sWhole, w.sFraction, w.sFlipped, k.s);
    Add(w.t, w.tWhole, w.tFraction, w.tFlipped, k.t);
  }

  // The pixels a block of texels gives over the target's pixels dst (read
  // only when blending): each channel x multiplier / 255 rounded, plus
  // addend, saturated, then over the target by source alpha when kBlend,
  // the forced bits ORed in. kIdentity promises multipliers 255 and
  // addends 0, which leave the texel as it is.
  template <bool kBlend, bool kIdentity>
  SWFVIEW_LANES static Reg Shade(const SpanConstants& k, Reg tex, Reg dst) {
    const Reg low = Ops::Set32(0x00FF00FF);
    const Reg max = Ops::Set16(255);
    if constexpr (kIdentity && kBlend) {
      // The texel itself; wholly opaque, it is the result.
      const Reg opaque = Ops::Set32(static_cast<std::int32_t>(0xFF000000u));
      if (Ops::AllSet(Ops::Equal32(Ops::And(tex, opaque), opaque)))
        return Ops::Or(tex, Ops::Load(k.forced));
    }
    // Channel pairs (blue, red) and (green, alpha) in 16-bit lanes.
    Reg br = Ops::And(tex, low);
    Reg ga = Ops::HighBytes16(tex);
    if constexpr (!kIdentity) {
      br = Ops::Min16(Ops::Add16(DivRound255(Ops::MulLo16(br, Ops::Load(k.mulBR))),
                                 Ops::Load(k.addBR)),
                      max);
      ga = Ops::Min16(Ops::Add16(DivRound255(Ops::MulLo16(ga, Ops::Load(k.mulGA))),
                                 Ops::Load(k.addGA)),
                      max);
    }
    Reg result;
    if constexpr (kBlend) {
      // Source alpha in both lanes of each pixel. Alpha 255 gives the
      // source and alpha 0 the target, exactly, so blocks wholly of one or
      // the other skip the arithmetic.
      const Reg alpha = Ops::AlphaPairs(ga);
      if (Ops::AllSet(Ops::Equal16(alpha, max))) {
        result = Ops::Or(br, Ops::ToHighBytes16(ga));
      } else if (Ops::IsZero(alpha)) {
        result = dst;
      } else {
        const Reg inverse = Ops::Sub16(max, alpha);
        const Reg dstBR = Ops::And(dst, low);
        const Reg dstGA = Ops::HighBytes16(dst);
        br = DivRound255(Ops::Add16(Ops::MulLo16(br, alpha), Ops::MulLo16(dstBR, inverse)));
        ga = DivRound255(Ops::Add16(Ops::MulLo16(ga, alpha), Ops::MulLo16(dstGA, inverse)));
        result = Ops::Or(br, Ops::ToHighBytes16(ga));
      }
    } else {
      result = Ops::Or(br, Ops::ToHighBytes16(ga));
    }
    return Ops::Or(result, Ops::Load(k.forced));
  }
};

}  // namespace
