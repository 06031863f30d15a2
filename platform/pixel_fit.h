#pragma once
// Sizes in pixels, and fitting one inside another without changing its
// shape.
#include <algorithm>
#include <cstdint>

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// `size` unchanged when it fits inside `bounds`; otherwise scaled down
// uniformly until it just fits (the side that limits it equals the bound,
// the other rounded down, at least 1). Sides of `size` and `bounds` are at
// least 1.
inline PixelSize FitInside(PixelSize size, PixelSize bounds) {
  if (size.width <= bounds.width && size.height <= bounds.height) return size;
  const int64_t w = size.width, h = size.height, bw = bounds.width, bh = bounds.height;
  if (bw * h <= bh * w) {  // the width limits
    return {bounds.width, static_cast<int>(std::max<int64_t>(1, h * bw / w))};
  }
  return {static_cast<int>(std::max<int64_t>(1, w * bh / h)), bounds.height};
}
