#pragma once
// Textures made while a movie's bitmaps are decoded: each top-level bitmap
// is decoded straight into the locked level of its own texture, as ARGB
// words, so that loading writes every texel once and holds no second copy
// of the pixels. BuildTextureTable then hands the textures to their slots.
#include <vector>

#include "swf/bitmaps.h"

class IDirect3DDevice8;
class IDirect3DTexture8;

class TextureTarget final : public stBitmapTarget {
 public:
  // Takes as many bitmaps as the texture table has free slots now; with no
  // device it takes none.
  explicit TextureTarget(IDirect3DDevice8* device);
  ~TextureTarget() override;
  TextureTarget(const TextureTarget&) = delete;
  TextureTarget& operator=(const TextureTarget&) = delete;

  stJPEGTarget Acquire(int index, int width, int height) override;
  void Written(int index) override;

  // The texture bitmap `index` was written into, or none; the caller gets
  // its reference.
  IDirect3DTexture8* Take(int index);

 private:
  IDirect3DDevice8* device_;
  // One entry per bitmap that may be taken; each is touched only by the
  // thread that decodes that bitmap, until the reading is over.
  std::vector<IDirect3DTexture8*> textures_;
  std::vector<char> written_;
};
