#pragma once
// IDirect3DTexture8: one level of 32-bit A8R8G8B8 texels in memory, of any
// size (no rounding up to powers of two).
//
// Rows are padded: the pitch is width x 4 + 1 rounded up to a multiple of
// 64 bytes, always more than width x 4, so that code which steps rows by the
// width instead of the locked pitch shows its fault at once.

#include <cstdint>

#include "device/texel_memory.h"

#include "device/d3d8_types.h"
#include "device/ref_counted.h"

class IDirect3DTexture8 final : public RefCounted {
 public:
  // Largest width or height a texture or back buffer may have.
  static constexpr UINT kMaxSize = 16384;

  // Row pitch in bytes for a surface `width` texels wide.
  static constexpr int PitchFor(UINT width) {
    return static_cast<int>((width * 4u + 1u + 63u) / 64u * 64u);
  }

  // A texture of width x height texels, all zero. Both in 1..kMaxSize, and
  // the memory to be had, or the result is null.
  static IDirect3DTexture8* Create(UINT width, UINT height);

  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
  // Gives the address of the rectangle's first texel (the whole level when
  // rect is null) and the row pitch. flags are accepted and ignored.
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT UnlockRect(UINT level);

  // Read access for the rasterizer.
  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  // Row pitch in texels (pitch bytes / 4).
  int PitchTexels() const { return PitchFor(width_) / 4; }
  const std::uint32_t* Texels() const { return texels_.get(); }

 private:
  IDirect3DTexture8(UINT width, UINT height, TexelMemory texels);
  ~IDirect3DTexture8() override = default;

  UINT width_;
  UINT height_;
  bool locked_ = false;
  // Zeroed on arrival: a texture costs memory only as its texels are
  // written.
  TexelMemory texels_;
};
