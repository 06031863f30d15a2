#pragma once
// The span kernel for the common textured fill: each channel of the texel
// multiplied by a constant (x / 255 rounded), a constant added (saturated at
// 255), then optionally put over the target with source alpha. This is what
// bitmap fills compute (texture x multipliers + addends); it is used only
// when it gives exactly what the stage chain gives, which MatchModulateAdd
// checks entry by entry.

#include <cstdint>

#include "platform/shading.h"
#include "platform/texel_walk.h"

struct ModulateAdd {
  std::uint8_t mul[4];  // per channel: blue, green, red, alpha
  std::uint8_t add[4];
};

// Whether every table entry is min(round(v x mul / 255) + add, 255) for one
// mul and add per channel drawn from the colours (or 255 and 0).
bool MatchModulateAdd(const ChannelTables& tables, D3DCOLOR diffuse, D3DCOLOR specular,
                      ModulateAdd* out);

void ModulateAddSpan(std::uint32_t* out, int count, TexelWalk walk, const ModulateAdd& ma,
                     bool blendOver, std::uint32_t forcedBits);
