/*
 * Works out colours one 8-bit channel at a time. CombineChannel runs the texture-stage chain,
 * CombineStages applies it to a pixel's four channels, and BlendPixel mixes the result with what
 * the target holds. BuildChannelTables runs the same chain for every possible stage-0 texel value,
 * so a lookup and a direct evaluation agree.
 */
#include "device/shading.h"

#include <algorithm>

// Stage 0 multiplies the texture by CURRENT, which is the diffuse colour at that point, and takes
// alpha from the texture alone. The later stages are off.
StageState DefaultStageState(int stage) {
  StageState s{};
  s.colorOp = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  s.colorArg1 = D3DTA_TEXTURE;
  s.colorArg2 = D3DTA_CURRENT;
  s.alphaOp = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  s.alphaArg1 = D3DTA_TEXTURE;
  s.alphaArg2 = D3DTA_CURRENT;
  return s;
}

// Accepts the values that Argument and Operate carry out, plus DISABLE, which CombineChannel
// handles. A new operation needs a case in both places: Operate returns its first argument for one
// it does not know.
bool IsValidStageValue(D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
      return value == D3DTOP_DISABLE || value == D3DTOP_SELECTARG1 || value == D3DTOP_MODULATE ||
             value == D3DTOP_ADD;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
      return value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE ||
             value == D3DTA_SPECULAR;
  }
  return false;
}

namespace {

int Argument(DWORD arg, int current, int diffuse, int specular, int texel) {
  switch (arg) {
    case D3DTA_DIFFUSE:
      return diffuse;
    case D3DTA_CURRENT:
      return current;
    case D3DTA_TEXTURE:
      return texel;
    case D3DTA_SPECULAR:
      return specular;
  }
  return current;
}

int Operate(DWORD op, int a, int b) {
  switch (op) {
    case D3DTOP_SELECTARG1:
      return a;
    case D3DTOP_MODULATE:
      // A channel value of 255 stands for one, so the product, up to 65025, has to be brought back
      // to the 0 to 255 range.
      return DivRound255(a * b);
    case D3DTOP_ADD:
      return std::min(a + b, 255);
  }
  return a;
}

int BlendFactor(DWORD blend, int srcAlpha) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 255;
    case D3DBLEND_SRCALPHA:
      return srcAlpha;
    case D3DBLEND_INVSRCALPHA:
      return 255 - srcAlpha;
  }
  return 0;
}

}  // namespace

int CombineChannel(const StageState (&stages)[kNumStages], int channel, int diffuse, int specular,
                   const int (&texels)[kNumStages]) {
  const bool alpha = channel == kAlpha;
  // Before any stage has run, CURRENT is the diffuse colour; a chain disabled at stage 0 therefore
  // returns diffuse unchanged.
  int current = diffuse;
  for (int s = 0; s < kNumStages; ++s) {
    const StageState& st = stages[s];
    if (st.colorOp == D3DTOP_DISABLE) break;  // ends the chain, colour and alpha alike
    const DWORD op = alpha ? st.alphaOp : st.colorOp;
    if (op == D3DTOP_DISABLE) continue;  // alpha passes CURRENT on
    const int a =
        Argument(alpha ? st.alphaArg1 : st.colorArg1, current, diffuse, specular, texels[s]);
    const int b =
        Argument(alpha ? st.alphaArg2 : st.colorArg2, current, diffuse, specular, texels[s]);
    current = Operate(op, a, b);
  }
  return current;
}

D3DCOLOR CombineStages(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                       const D3DCOLOR (&texels)[kNumStages]) {
  D3DCOLOR out = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int t[kNumStages] = {ChannelOf(texels[0], ch), ChannelOf(texels[1], ch),
                               ChannelOf(texels[2], ch)};
    const int v = CombineChannel(stages, ch, ChannelOf(diffuse, ch), ChannelOf(specular, ch), t);
    out |= static_cast<D3DCOLOR>(v) << (8 * ch);
  }
  return out;
}

D3DCOLOR BlendPixel(const BlendState& blend, D3DCOLOR src, D3DCOLOR dst) {
  if (!blend.enabled) return src;
  const int srcAlpha = ChannelOf(src, kAlpha);
  const int fs = BlendFactor(blend.src, srcAlpha);
  // Both factors come from the source alpha and apply to all four channels, alpha included.
  const int fd = BlendFactor(blend.dest, srcAlpha);
  D3DCOLOR out = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int v = DivRound255(ChannelOf(src, ch) * fs + ChannelOf(dst, ch) * fd);
    // Factors ONE and ONE can exceed the range: 200 + 100 is 300 and is held at 255. Without the
    // limit the extra bit would spill into the next channel.
    out |= static_cast<D3DCOLOR>(std::min(v, 255)) << (8 * ch);
  }
  return out;
}

void BuildChannelTables(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                        ChannelTables* out) {
  for (int ch = 0; ch < 4; ++ch) {
    const int d = ChannelOf(diffuse, ch);
    const int s = ChannelOf(specular, ch);
    for (int v = 0; v < 256; ++v) {
      // Stages 1 and 2 have no texture here: their TEXTURE is white.
      const int t[kNumStages] = {v, 255, 255};
      // Each entry is stored already shifted to its channel's place, so a pixel's four entries can
      // be joined without further shifts: 0x80 in channel 2 is kept as 0x00800000.
      out->table[ch][v] = static_cast<std::uint32_t>(CombineChannel(stages, ch, d, s, t))
                          << (8 * ch);
    }
  }
}
