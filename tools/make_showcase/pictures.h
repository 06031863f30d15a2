#pragma once
// The showcase's two bitmaps, drawn here as premultiplied RRGGBBAA words
// for DefineBitsLossless2: a hot-air balloon with soft edges, and a cat in
// pixel art whose texels are meant to be seen.
#include <cstdint>
#include <vector>

namespace showcase {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

inline constexpr int kBalloonWidth = 64;
inline constexpr int kBalloonHeight = 88;
Picture DrawBalloon();

inline constexpr int kCatSize = 16;
Picture DrawCat();

}  // namespace showcase
