#pragma once
// What a pixel's colour is: the texture-stage chain that combines texels with
// the vertex colours, and the alpha blend that puts the result over the
// target. Every value is an 8-bit channel and every rounding is fixed, so a
// frame is exact to the bit.
//
// The chain: stages 0, 1 and 2 run in order; the first stage whose colour
// operation is D3DTOP_DISABLE ends it, and its result is CURRENT. Colour
// (red, green, blue) and alpha have operations and arguments of their own; an
// alpha operation of D3DTOP_DISABLE passes the alpha of CURRENT on. CURRENT
// at stage 0 is the diffuse colour. A stage without a texture reads TEXTURE
// as opaque white.
//
//   D3DTOP_SELECTARG1  arg1
//   D3DTOP_MODULATE    arg1 x arg2 / 255, rounded to nearest
//   D3DTOP_ADD         arg1 + arg2, saturated at 255
//
// Blending (when enabled): (src x fs + dst x fd) / 255 rounded to nearest and
// saturated at 255, on all four channels, with fs and fd one of 0, 255, the
// source alpha or 255 minus it.

#include <cstdint>

#include "device/d3d8_types.h"

inline constexpr int kNumStages = 3;

struct StageState {
  DWORD colorOp;
  DWORD colorArg1;
  DWORD colorArg2;
  DWORD alphaOp;
  DWORD alphaArg1;
  DWORD alphaArg2;
  bool operator==(const StageState&) const = default;
};

// Stage 0 modulates the texture by the diffuse colour; later stages are off.
StageState DefaultStageState(int stage);

// Whether value is one the device accepts for this stage state.
bool IsValidStageValue(D3DTEXTURESTAGESTATETYPE type, DWORD value);

struct BlendState {
  bool enabled = false;
  DWORD src = D3DBLEND_ONE;
  DWORD dest = D3DBLEND_ZERO;
  bool IsSrcAlphaOver() const {
    return enabled && src == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA;
  }
};

// x / 255 rounded to nearest, for 0 <= x <= 2 x 255 x 255 (x / 255 is never
// exactly halfway, 255 being odd).
constexpr int DivRound255(int x) { return (x + 127) / 255; }

// Channel numbers, as bit positions / 8 in a D3DCOLOR.
inline constexpr int kBlue = 0;
inline constexpr int kGreen = 1;
inline constexpr int kRed = 2;
inline constexpr int kAlpha = 3;

// An interpolated channel value rounded to nearest and clamped to 0..255
// (NaN gives 0).
inline int RoundToChannel(double value) {
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<int>(value + 0.5);
}

constexpr int ChannelOf(D3DCOLOR c, int channel) {
  return static_cast<int>((c >> (8 * channel)) & 0xFFu);
}

// One channel of the chain's result, from that channel of the diffuse and
// specular colours and of each stage's texel.
int CombineChannel(const StageState (&stages)[kNumStages], int channel, int diffuse, int specular,
                   const int (&texels)[kNumStages]);

// The chain's result for one pixel.
D3DCOLOR CombineStages(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                       const D3DCOLOR (&texels)[kNumStages]);

// The blended pixel (src itself when blending is off).
D3DCOLOR BlendPixel(const BlendState& blend, D3DCOLOR src, D3DCOLOR dst);

// For a run of pixels whose colours are constant and whose only texture is
// that of stage 0: each channel of the chain's result depends only on the
// same channel of the stage-0 texel, so four tables of 256 entries give it.
// table[channel][v] is already shifted into place.
struct ChannelTables {
  std::uint32_t table[4][256];
  D3DCOLOR Apply(D3DCOLOR texel) const {
    return table[kAlpha][texel >> 24] | table[kRed][(texel >> 16) & 0xFFu] |
           table[kGreen][(texel >> 8) & 0xFFu] | table[kBlue][texel & 0xFFu];
  }
};
void BuildChannelTables(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                        ChannelTables* out);

// BlendPixel for D3DBLEND_SRCALPHA / D3DBLEND_INVSRCALPHA, two channels per
// 32-bit lane pair: each 16-bit lane holds at most 255 x 255 + 255, and
// (t + (t >> 8)) >> 8 with t = x + 128 is x / 255 rounded for such x.
inline D3DCOLOR BlendSrcAlphaOver(D3DCOLOR src, D3DCOLOR dst) {
  const std::uint32_t a = src >> 24;
  const std::uint32_t ia = 255u - a;
  std::uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia + 0x00800080u;
  std::uint32_t ag = ((src >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}
