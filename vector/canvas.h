#pragma once
// Drawing into pixels: shapes whose edges carry a fill on each side, plain
// paths, coverage masks and layers.
//
// Coverage is the exact area of each pixel that a region covers (analytic,
// 8-bit), and every fill is composited source-over in premultiplied 8-bit
// sRGB. The result is the same bytes on every machine and every code path
// (plain, SSE2, AVX2).
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "vector/geometry.h"
#include "vector/limits.h"
#include "vector/paint.h"

namespace vec {

// Premultiplied 8-bit RGBA pixels, one word a pixel (bytes R, G, B, A in
// memory order), rows of `width` words.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);  // transparent black; sides cut to 0..kMaxSurfaceSide
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  void Clear(Color c);  // every pixel c, premultiplied
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// 8-bit coverage a pixel: 255 inside, 0 outside. The mask keeps a box
// outside which every pixel is 0: writing through Row takes in that row's
// whole width, writing through Span the pixels it names.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height);  // all 0; sides cut to 0..kMaxSurfaceSide
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Row(int y) { return Span(y, 0, width_); }
  const uint8_t* Row(int y) const { return cover_.data() + static_cast<std::size_t>(y) * width_; }
  // Row y for writing pixels x0..x1-1 only.
  uint8_t* Span(int y, int x0, int x1) {
    box_.x0 = std::min(box_.x0, x0);
    box_.x1 = std::max(box_.x1, x1);
    box_.y0 = std::min(box_.y0, y);
    box_.y1 = std::max(box_.y1, y + 1);
    return cover_.data() + static_cast<std::size_t>(y) * width_;
  }
  // Pixels x0..x1-1 of rows y0..y1-1; every pixel outside is 0. Empty (x0
  // >= x1 or y0 >= y1) when the whole mask is.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box Bounds() const { return box_; }
  // Every pixel 0 again.
  void Clear();
  // Each pixel becomes this * other / 255 (rounded): the part inside both.
  void Intersect(const Mask& other);

 private:
  static constexpr Box kEmpty = {kMaxSurfaceSide, kMaxSurfaceSide, 0, 0};
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> cover_;
  Box box_ = kEmpty;
};

enum class FillRule : uint8_t { EvenOdd, NonZero };

// An edge of a shape, in the shape's own space: a line from `from` to `to`,
// or a quadratic curve through `control`. `left` and `right` are the fills
// on either side of it as one walks from `from` to `to`: 1-based indices
// into the shape's paints, 0 for none.
struct StyledEdge {
  Point from;
  Point control;
  Point to;
  bool curved = false;
  uint16_t left = 0;
  uint16_t right = 0;
};

// Where drawing goes: the pixels, and optionally a mask that scales every
// pixel's coverage (a clip layer's area). The mask has the surface's size
// (pixels outside a smaller one count as outside it).
struct Target {
  Surface* surface = nullptr;
  const Mask* mask = nullptr;
};

// Fills a shape: each paint fills the region its edges bound (the edges
// that have it on one side only), by `rule`; all fills are rasterized in
// one pass that splits each pixel between the fills its edges separate, so
// fills that share an edge leave no seam: a pixel's colour is the sum of
// each fill's paint times its coverage (the total held at full coverage),
// composited once. Fill indices past the paints count as none. `toDevice`
// maps the shape's space to pixels (paint matrices are in the shape's
// space); `cx` applies to every paint.
void FillShape(const Target& target, std::span<const StyledEdge> edges,
               std::span<const Paint> paints, FillRule rule, const Matrix& toDevice,
               const ColorTransform& cx);

// Fills a path in pixel space (strokes turned into outlines come this way)
// with one paint whose matrix is in the space `paintToDevice` maps to pixels.
void FillPath(const Target& target, const Path& devicePath, FillRule rule, const Paint& paint,
              const Matrix& paintToDevice, const ColorTransform& cx);

// Adds the area that a shape's fills (every one of them, colours ignored)
// cover under `toDevice` to `mask`: each pixel becomes the larger of what
// it holds and the shape's coverage there.
void AddShapeToMask(Mask& mask, std::span<const StyledEdge> edges, FillRule rule,
                    const Matrix& toDevice);
// The same for an outline in pixel space.
void AddPathToMask(Mask& mask, const Path& devicePath, FillRule rule);

// Blend modes for compositing a layer (Normal is source-over), on
// premultiplied 8-bit channels with one rounding per result: the separable
// modes give B(s, d) where both are present plus s (1 - da) + d (1 - sa);
// Add and Subtract saturate (Subtract takes the source from the
// destination's colour), Invert inverts the destination where the source
// covers it, Alpha keeps the destination times the source's alpha, Erase
// times one minus it.
enum class Blend : uint8_t {
  Normal, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert, Alpha, Erase,
  Overlay, Hardlight
};

// Composites `layer` (the surface's size) onto `target` with `blend`,
// scaled by the target's mask when it has one.
void CompositeLayer(const Target& target, const Surface& layer, Blend blend);

}  // namespace vec
