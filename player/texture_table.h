#pragma once
// The texture table: one device texture per JPEG bitmap of the movie, made
// when the movie is loaded and found by the bitmap's character id when a
// bitmap-filled shape is drawn.
#include <cstdint>

#include "swf/container.h"

class IDirect3DDevice8;
class IDirect3DTexture8;
class TextureTarget;

inline constexpr int kTextureTableSize = 200;
// Filling stops when this many slots are taken.
inline constexpr int kMaxTextures = 199;

struct stTextureEntry {
  IDirect3DTexture8* Texture = nullptr;  // owned reference, or none
  int Width = 0;
  int Height = 0;
  int CharacterID = -1;  // -1 for an empty slot

  stTextureEntry() = default;
  stTextureEntry(const stTextureEntry&) = delete;
  stTextureEntry& operator=(const stTextureEntry&) = delete;
  ~stTextureEntry() { Free(); }

  // Makes the texture from packed RRGGBBAA pixels, each stored as AARRGGBB.
  // A bitmap of no pixels, or a texture the device refuses, leaves the slot
  // with its id and size but no texture (so it draws untextured). True.
  bool Create(IDirect3DDevice8* device, const uint32_t* pixels, int width, int height, int id);
  // Takes a texture that already holds the bitmap (and its reference).
  void Adopt(IDirect3DTexture8* texture, int width, int height, int id);
  void Free();
};

extern stTextureEntry g_textures[kTextureTableSize];
extern int g_numTextures;

// What happens to a bitmap record's pixels once its texture holds them.
// Playback reads only a bitmap's size after this point, so by default the
// record keeps its Width and Height but lets go of its copy of the pixels:
// a loaded movie then holds its pixels once, not twice.
enum class PixelsAfterUpload { Release, Keep };

// One texture per DefineBitsJPEG2 / DefineBitsJPEG3 of the top-level list, in
// list order; false when the table filled up (the message goes to the
// debugger output once and later bitmaps get no texture). A bitmap that was
// decoded into a texture of `made` (numbered as the list counts them) gets
// that texture; the others are made from their records' pixels.
bool BuildTextureTable(IDirect3DDevice8* device, stTagNode* tags,
                       PixelsAfterUpload after = PixelsAfterUpload::Release,
                       TextureTarget* made = nullptr);
// Frees the used slots and empties the table.
void ClearTextureTable();
// The texture of the first used slot with that id, or none.
IDirect3DTexture8* FindTexture(int id);
