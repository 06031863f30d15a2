#pragma once
// The span kernel for the common textured fill: each channel of the texel
// multiplied by a constant (x / 255 rounded), a constant added (saturated at
// 255), then optionally put over the target with source alpha. This is what
// bitmap fills compute (texture x multipliers + addends); it is used only
// when it gives exactly what the stage chain gives, which ModulateAddOf
// works out from the stage states.

#include <cstdint>

#include "platform/raster_path.h"
#include "platform/shading.h"
#include "platform/texel_walk.h"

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

// count pixels from out on: the texels under the walk through the kernel,
// blended over the target when blendOver, forcedBits ORed in; on the given
// path (which must be available).
void ModulateAddSpan(RasterPath path, std::uint32_t* out, int count, const TexelWalk& walk,
                     const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits);
