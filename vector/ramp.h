#pragma once
// The 256 premultiplied colours a gradient's stops spread over, and the
// sRGB <-> linear-light conversions linear-RGB gradients interpolate in.
#include <array>
#include <cstdint>

#include "vector/paint.h"

namespace vec {

using Ramp = std::array<uint32_t, 256>;

// The colour transform is applied to each stop's straight colour; entries
// between two stops interpolate their straight colours (in linear light for
// Interpolation::LinearRGB) and are then premultiplied. Before the first
// stop the first colour holds, after the last the last. No stops: clear.
void BuildRamp(const Gradient& g, const ColorTransform& cx, Ramp& out);

// An 8-bit sRGB value in linear light, 0..65535 (computed once with only
// exact operations, so the same everywhere).
uint16_t SrgbToLinear(uint8_t v);
// The sRGB value whose linear-light value is nearest to v.
uint8_t LinearToSrgb(uint16_t v);

// Premultiplies a straight colour: each colour channel times alpha / 255.
uint32_t Premultiply(Color c);

}  // namespace vec
