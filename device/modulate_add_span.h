#pragma once
// The span kernel for the common textured fill: each channel of the texel
// multiplied by a constant (x / 255 rounded), a constant added (saturated at
// 255), then optionally put over the target with source alpha. This is what
// bitmap fills compute (texture x multipliers + addends); it is used only
// when it gives exactly what the stage chain gives, which ModulateAddOf
// works out from the stage states.

#include <cstdint>

#include "base/kernels.h"
#include "device/shading.h"
#include "device/texel_walk.h"

struct ModulateAdd {
  std::uint8_t mul[4];  // per channel: blue, green, red, alpha
  std::uint8_t add[4];
};

// Whether the stage chain, for constant diffuse and specular colours and a
// texture on stage 0 only, gives min(round(t x mul / 255) + add, 255) for
// every value t of each channel of the texel, with one mul and add per
// channel; they are written to out when it does. The chain is followed
// symbolically: a texel channel times a constant, a constant added, and
// constants combined; any other combination gives false.
bool ModulateAddOf(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                   ModulateAdd* out);

// One texel through the kernel's arithmetic.
inline std::uint32_t ModulateAddPixel(std::uint32_t texel, const ModulateAdd& ma) {
  std::uint32_t c = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int v = DivRound255(ChannelOf(texel, ch) * ma.mul[ch]) + ma.add[ch];
    c |= static_cast<std::uint32_t>(v < 255 ? v : 255) << (8 * ch);
  }
  return c;
}

// What every span of one triangle shares, laid out for the vector loops:
// the colour constants in every lane, and the texel walk's steps split over
// lanes.
//
// The vector loops walk a span in blocks of 4 or 8 pixels, lane k starting
// at the span's pixel k; each block moves every lane on by a block's worth of
// steps. A coordinate's fixed-point value (see WrapCoord) is split into its
// whole part and its 32 fractional bits, so that the walk needs only 32-bit
// lanes and stays exactly the scalar one: adding a step adds the fractions,
// carries into the whole parts, and takes the size off once when they reach
// it. Lane k's start is the span's start plus k steps, and k steps (reduced
// mod the size) is added the same way.
//
// The whole part of t is kept multiplied by the pitch (a row offset), so
// that a texel's index is one addition. Fractions to compare are kept with
// their top bit flipped, so that a signed comparison orders them as unsigned
// numbers: a sum of fractions carried when it (flipped) is below the added
// fraction (flipped).
struct alignas(32) SpanConstants {
  static constexpr int kMaxLanes = 8;
  using Lanes = std::int32_t[kMaxLanes];
  struct alignas(32) Coord {
    Lanes offsetWhole;  // lane k: k steps, whole part (times the scale)
    Lanes offsetFraction;
    Lanes offsetFractionFlipped;
    Lanes blockWhole;  // one block's steps, in every lane
    Lanes blockFraction;
    Lanes blockFractionFlipped;
    Lanes last;          // the largest whole part (times the scale)
    Lanes wrap;          // the size (times the scale)
    Lanes carry;         // the scale
    std::int32_t scale;  // 1 for s, the pitch for t
  };
  Coord s, t;
  alignas(32) Lanes mulBR, mulGA, addBR, addGA;  // channel pairs (blue, red), (green, alpha)
  Lanes forced;
  // Whether eight pixels' texels always lie within two rows and eight
  // columns (steps of at most one texel across and under a seventh of a row
  // down a pixel), and the last column such a window may start at.
  bool window;
  alignas(32) Lanes windowLimit;
  ModulateAdd ma;
  bool blendOver;
  bool identity;  // multipliers 255 and addends 0: texels pass unchanged
  std::uint32_t forcedBits;
};

// A triangle's textured fill through the kernel.
class ModulateAddKernel {
 public:
  // Everything but the walk's start, with the given kernel set (which must be
  // available); texture sides at most 16384, so that row offsets fit in
  // 31 bits.
  void Prepare(KernelSet kernels, const TextureView& texture, const TexelWalk::Steps& steps,
               const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits);
  // count pixels from out on: the texels under the walk (its steps those
  // given to Prepare) through the kernel, blended over the target when
  // blendOver, forcedBits ORed in. rowEnd is the end of the row's memory
  // (padding included): the vector loops may read the few pixels between
  // the span's end and rowEnd and write them back unchanged, which is why a
  // row must not be drawn by two threads at once.
  void Span(std::uint32_t* out, int count, const TexelWalk& walk,
            const std::uint32_t* rowEnd) const;

  const SpanConstants& Constants() const { return constants_; }

 private:
  KernelSet kernels_ = KernelSet::Portable;
  SpanConstants constants_;
};
