#include "device/texture.h"

#include <utility>

IDirect3DTexture8* IDirect3DTexture8::Create(UINT width, UINT height) {
  if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize) return nullptr;
  TexelMemory texels(static_cast<std::size_t>(PitchFor(width) / 4) * height);
  if (!texels) return nullptr;
  // The caller receives the first reference; Release deletes the object.
  return new IDirect3DTexture8(width, height, std::move(texels));
}

IDirect3DTexture8::IDirect3DTexture8(UINT width, UINT height, TexelMemory texels)
    : width_(width), height_(height), texels_(std::move(texels)) {}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
  if (level != 0 || desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{};
  desc->Format = D3DFMT_A8R8G8B8;
  desc->Usage = 0;
  desc->Pool = D3DPOOL_MANAGED;
  desc->Width = width_;
  desc->Height = height_;
  return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    DWORD /*flags*/) {
  if (level != 0 || locked == nullptr || locked_) return D3DERR_INVALIDCALL;
  LONG left = 0;
  LONG top = 0;
  if (rect != nullptr) {
    const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
                        rect->top < rect->bottom && rect->right <= static_cast<LONG>(width_) &&
                        rect->bottom <= static_cast<LONG>(height_);
    if (!inside) return D3DERR_INVALIDCALL;
    left = rect->left;
    top = rect->top;
  }
  locked_ = true;
  locked->Pitch = PitchFor(width_);
  locked->pBits = texels_.get() + static_cast<std::size_t>(top) * PitchTexels() + left;
  return D3D_OK;
}

HRESULT IDirect3DTexture8::UnlockRect(UINT level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}
