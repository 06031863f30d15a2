#pragma once
// An offscreen A8R8G8B8 device cleared to a known colour, with helpers to
// draw fans and strips of the two vertex records the viewer uses (the
// player's, player/draw_states.h) and to read what they covered.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/d3d8.h"
#include "player/draw_states.h"

inline stLineVertex LV(float x, float y, D3DCOLOR c = 0xFF00FFFFu) { return {x, y, 0, 1, c}; }
inline stTexturedVertex TV(float x, float y, float u = 0, float v = 0, D3DCOLOR diffuse = 0xFFFFFFFFu,
                         D3DCOLOR specular = 0) {
  return {x, y, 0, 1, diffuse, specular, u, v};
}

// An axis-aligned quad as a fan, clockwise on screen, texture 0..1 across it.
inline std::vector<stTexturedVertex> Quad(float x0, float y0, float x1, float y1,
                                        D3DCOLOR diffuse = 0xFFFFFFFFu, D3DCOLOR specular = 0,
                                        float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  return {TV(x0, y0, u0, v0, diffuse, specular), TV(x1, y0, u1, v0, diffuse, specular),
          TV(x1, y1, u1, v1, diffuse, specular), TV(x0, y1, u0, v1, diffuse, specular)};
}

class DrawTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kBackground = 0xFF000000u;

  explicit DrawTest(int width = 8, int height = 8, D3DFORMAT format = D3DFMT_A8R8G8B8)
      : device_(CreateOffscreenDevice(width, height, format)) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  }

  IDirect3DDevice8* Device() { return device_.get(); }

  HRESULT Fan(const std::vector<stTexturedVertex>& v) {
    device_->SetVertexShader(kTexturedVertexFormat);
    return device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(v.size() - 2), v.data(),
                                    sizeof(stTexturedVertex));
  }
  HRESULT Strip(const std::vector<stLineVertex>& v) {
    device_->SetVertexShader(kLineVertexFormat);
    return device_->DrawPrimitiveUP(D3DPT_LINESTRIP, static_cast<UINT>(v.size() - 1), v.data(),
                                    sizeof(stLineVertex));
  }

  // Untextured fans whose diffuse colour selects straight through, so that
  // each draw writes exactly its colour.
  void SelectDiffuse() {
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  }
  // Additive blending of colour 0x00000001 per draw: the blue channel of
  // each pixel then counts how many times it was covered.
  void CountCoverage() {
    SelectDiffuse();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  static constexpr D3DCOLOR kCount = 0x00000001u;

  std::uint32_t Pixel(int x, int y) { return device_->BackBuffer().At(x, y); }

  // The target as text, one string per row: '.' for the background (or 0
  // when counting), otherwise the low digit of the blue channel when
  // counting, '#' when not.
  std::vector<std::string> Picture(bool counts = false) {
    const BackBufferView b = device_->BackBuffer();
    std::vector<std::string> rows;
    for (int y = 0; y < b.height; ++y) {
      std::string row;
      for (int x = 0; x < b.width; ++x) {
        const std::uint32_t p = b.At(x, y);
        if (counts) {
          row += p == 0 ? '.' : static_cast<char>('0' + (p & 0xFF) % 10);
        } else {
          row += p == kBackground ? '.' : '#';
        }
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Whether the padding at the end of each row is still zero: nothing was
  // written to the right of the target.
  bool PaddingUntouched() {
    const BackBufferView b = device_->BackBuffer();
    for (int y = 0; y < b.height; ++y) {
      for (int x = b.width; x < b.pitch / 4; ++x) {
        if (b.pixels[static_cast<std::size_t>(y) * (b.pitch / 4) + x] != 0) return false;
      }
    }
    return true;
  }

  RefPtr<IDirect3DDevice8> device_;
};

// A texture of the given texels (row by row, width x height), written at
// the locked pitch.
inline RefPtr<IDirect3DTexture8> MakeTexture(IDirect3DDevice8* device, UINT width, UINT height,
                                            const std::vector<std::uint32_t>& texels) {
  IDirect3DTexture8* t = nullptr;
  if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t))) {
    return nullptr;
  }
  D3DLOCKED_RECT locked{};
  t->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK);
  for (UINT r = 0; r < height; ++r) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                 static_cast<std::size_t>(r) * locked.Pitch);
    for (UINT c = 0; c < width; ++c) row[c] = texels[r * width + c];
  }
  t->UnlockRect(0);
  return RefPtr<IDirect3DTexture8>(t);
}
