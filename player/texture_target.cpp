#include "player/texture_target.h"

#include "device/d3d8.h"
#include "player/texture_table.h"

TextureTarget::TextureTarget(IDirect3DDevice8* device) : device_(device) {
  const int free = device != nullptr ? kMaxTextures - g_numTextures : 0;
  textures_.assign(free > 0 ? static_cast<size_t>(free) : 0, nullptr);
  written_.assign(textures_.size(), 0);
}

TextureTarget::~TextureTarget() {
  for (IDirect3DTexture8* texture : textures_) {
    if (texture != nullptr) texture->Release();
  }
}

stJPEGTarget TextureTarget::Acquire(int index, int width, int height) {
  if (index < 0 || static_cast<size_t>(index) >= textures_.size() || textures_[index] != nullptr)
    return {};
  IDirect3DTexture8* texture = nullptr;
  if (device_->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0,
                             D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) != D3D_OK ||
      texture == nullptr)
    return {};
  // The level must hold the whole bitmap, in rows the decoder can step by.
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  texture->GetLevelDesc(0, &desc);
  if (static_cast<int>(desc.Width) < width || static_cast<int>(desc.Height) < height ||
      texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK) != D3D_OK) {
    texture->Release();
    return {};
  }
  if (locked.Pitch < width * 4 || locked.Pitch % 4 != 0) {
    texture->UnlockRect(0);
    texture->Release();
    return {};
  }
  textures_[index] = texture;
  return {static_cast<uint32_t*>(locked.pBits), locked.Pitch, JPEGWordOrder::ARGB};
}

void TextureTarget::Written(int index) {
  if (index < 0 || static_cast<size_t>(index) >= textures_.size() || textures_[index] == nullptr)
    return;
  textures_[index]->UnlockRect(0);
  written_[index] = 1;
}

IDirect3DTexture8* TextureTarget::Take(int index) {
  if (index < 0 || static_cast<size_t>(index) >= textures_.size() || !written_[index])
    return nullptr;
  IDirect3DTexture8* texture = textures_[index];
  textures_[index] = nullptr;
  written_[index] = 0;
  return texture;
}
