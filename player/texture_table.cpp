#include "player/texture_table.h"

#include "base/parallel.h"
#include "base/threads.h"
#include "base/trace.h"
#include "device/d3d8.h"
#include "platform/services.h"
#include "player/display_object.h"
#include "player/texture_target.h"
#include "swf/bitmaps.h"

#include <vector>

stTextureEntry g_textures[kTextureTableSize];
int g_numTextures = 0;

void stTextureEntry::Free() {
  if (Texture != nullptr) {
    Texture->Release();
    Texture = nullptr;
  }
  Width = 0;
  Height = 0;
  CharacterID = -1;
}

bool stTextureEntry::Create(IDirect3DDevice8* device, const uint32_t* pixels, int width, int height,
                            int id) {
  if (Texture != nullptr) {
    Texture->Release();
    Texture = nullptr;
  }
  CharacterID = id;
  Height = height;
  Width = width;
  // An image that did not decode gets no texture: shapes filled with it are
  // drawn as untextured fans.
  if (device == nullptr || pixels == nullptr || width <= 0 || height <= 0) return true;
  if (device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0,
                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Texture) != D3D_OK) {
    Texture = nullptr;
    return true;
  }
  D3DSURFACE_DESC desc{};
  Texture->GetLevelDesc(0, &desc);
  D3DLOCKED_RECT locked{};
  if (Texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK) != D3D_OK) return true;
  // The level may be larger than the bitmap; only the bitmap's own texels
  // are written and read.
  const int rows = static_cast<int>(desc.Height) < height ? static_cast<int>(desc.Height) : height;
  const int cols = static_cast<int>(desc.Width) < width ? static_cast<int>(desc.Width) : width;
  auto* base = static_cast<uint8_t*>(locked.pBits);
  for (int r = 0; r < rows; ++r) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(r) * locked.Pitch);
    const uint32_t* src = pixels + static_cast<size_t>(r) * width;
    for (int c = 0; c < cols; ++c) row[c] = (src[c] >> 8) | (src[c] << 24);
  }
  Texture->UnlockRect(0);
  return true;
}

void stTextureEntry::Adopt(IDirect3DTexture8* texture, int width, int height, int id) {
  if (Texture != nullptr) Texture->Release();
  Texture = texture;
  CharacterID = id;
  Height = height;
  Width = width;
}

namespace {

struct Bitmap {
  uint32_t** pixels;  // the record's pixel array
  int width;
  int height;
  int id;
};

Bitmap BitmapOf(BitmapRecord& b) { return {&b.Pixels, b.Width, b.Height, b.CharacterID}; }

}  // namespace

bool BuildTextureTable(IDirect3DDevice8* device, stTagNode* tags, PixelsAfterUpload after,
                       TextureTarget* made) {
  // Slots are handed out in list order first; then every slot makes its own
  // texture, on all cores (making a texture touches only its slot and the
  // device's texture allocation, which keeps no state).
  std::vector<Bitmap> bitmaps;
  bool complete = true;
  for (stTagNode* n = tags; n != nullptr; n = n->Next) {
    BitmapRecord* bitmap = AsBitmapRecord(n);
    if (bitmap == nullptr) continue;
    if (g_numTextures + static_cast<int>(bitmaps.size()) >= kMaxTextures) {
      OutputDebugStringA(kArrayMaxSizeMessage);
      complete = false;
      break;
    }
    bitmaps.push_back(BitmapOf(*bitmap));
  }
  const int first = g_numTextures;
  g_numTextures += static_cast<int>(bitmaps.size());
  // Textures decoded straight into place are only handed over; the others
  // are made on all cores.
  std::vector<size_t> toMake;
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    stTextureEntry& slot = g_textures[first + static_cast<int>(i)];
    if (IDirect3DTexture8* texture = made ? made->Take(static_cast<int>(i)) : nullptr)
      slot.Adopt(texture, b.width, b.height, b.id);
    else
      toMake.push_back(i);
  }
  ParallelFor(toMake.size(), LoadThreads(), [&](size_t k) {
    const Bitmap& b = bitmaps[toMake[k]];
    stTextureEntry& slot = g_textures[first + static_cast<int>(toMake[k])];
    slot.Create(device, *b.pixels, b.width, b.height, b.id);
    if (after == PixelsAfterUpload::Release && slot.Texture != nullptr) {
      delete[] *b.pixels;
      *b.pixels = nullptr;
    }
  });
  for (int i = first; i < g_numTextures; ++i) {
    dprintf("Texture %d: bitmap %d, %d x %d\n", i, g_textures[i].CharacterID, g_textures[i].Width,
            g_textures[i].Height);
  }
  return complete;
}

void ClearTextureTable() {
  for (int i = 0; i < g_numTextures; ++i) g_textures[i].Free();
  g_numTextures = 0;
}

IDirect3DTexture8* FindTexture(int id) {
  for (int i = 0; i < g_numTextures; ++i) {
    if (g_textures[i].CharacterID == id) return g_textures[i].Texture;
  }
  return nullptr;
}
