#pragma once
// What the player hands the device: its two vertex records and the states
// it draws under. The shell, the headless renderer, the fuzz entry, the
// tests and the benchmarks all set these from here, so that what they draw
// is what the viewer draws. Header only: the device's own tests use it
// without the player's library.
#include <cstdint>

#include "device/d3d8.h"

// A line vertex (format XYZRHW | DIFFUSE, 20 bytes).
struct stLineVertex {
  float x, y, z, rhw;
  uint32_t colour;
};
static_assert(sizeof(stLineVertex) == 20);

// A textured vertex (format XYZRHW | DIFFUSE | SPECULAR | TEX1, 32 bytes).
struct stTexturedVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(stTexturedVertex) == 32);

inline constexpr uint32_t kLineVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
inline constexpr uint32_t kTexturedVertexFormat =
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// One texture-stage state and its value.
struct StageSetting {
  DWORD stage;
  D3DTEXTURESTAGESTATETYPE type;
  DWORD value;
};

// A bitmap fill: the texel times the diffuse colour (the colour transform's
// multipliers) on stage 0, plus the specular colour (its addends) on stage
// 1, for colour and alpha alike; stage 2 ends the chain.
inline constexpr StageSetting kBitmapFillStages[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},  {1, D3DTSS_COLOROP, D3DTOP_ADD},
    {1, D3DTSS_COLORARG1, D3DTA_SPECULAR}, {1, D3DTSS_COLORARG2, D3DTA_CURRENT},
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},  {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},  {1, D3DTSS_ALPHAOP, D3DTOP_ADD},
    {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {1, D3DTSS_ALPHAARG2, D3DTA_SPECULAR},
    {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// The states a new device gets once, before the first frame: no lighting,
// and each pixel blended over the frame by its alpha (SRCALPHA,
// INVSRCALPHA).
inline void SetMovieRenderStates(IDirect3DDevice8* device) {
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// The texture stages of a bitmap fill, in the order of kBitmapFillStages.
inline void SetBitmapFillStates(IDirect3DDevice8* device) {
  for (const StageSetting& s : kBitmapFillStages)
    device->SetTextureStageState(s.stage, s.type, s.value);
}
