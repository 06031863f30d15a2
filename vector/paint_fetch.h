#pragma once
// Paints made ready for one drawing call (colour transform applied, ramps
// built, matrices inverted), and the premultiplied pixels they give along a
// row of the surface.
#include <cstdint>

#include "vector/geometry.h"
#include "vector/paint.h"
#include "vector/ramp.h"

namespace vec {

struct PreparedPaint {
  enum class Kind : uint8_t { Solid, Linear, Radial, Focal, Bitmap };
  Kind kind = Kind::Solid;
  uint32_t colour = 0;  // Solid: premultiplied; 0 paints nothing
  Spread spread = Spread::Pad;
  double focal = 0.0;
  Matrix inverse;  // pixels to the gradient square or to bitmap pixels
  Ramp ramp{};
  const Image* image = nullptr;
  bool repeat = false;
  bool smooth = false;
  bool transformed = false;  // Bitmap: cx is applied per pixel
  ColorTransform cx;
};

// `paintToDevice` maps the space the paint's own matrix maps into to
// pixels. A gradient whose matrix cannot be inverted (a zero-size gradient)
// paints its last stop's colour, which is also what pad spread gives past
// the end; a bitmap that is empty or cannot be mapped paints nothing.
void PreparePaint(const Paint& paint, const Matrix& paintToDevice, const ColorTransform& cx,
                  PreparedPaint& out);

// out[i] = the paint at the centre of pixel (x + i, y), for i < n. Not for
// Solid paints.
void FetchSpan(const PreparedPaint& p, int x, int y, int n, uint32_t* out);

// Whether the paint is one colour along the whole of row y (a solid paint,
// or a linear gradient that does not change along rows), and that colour.
bool RowColour(const PreparedPaint& p, int y, uint32_t& colour);

// The ramp entries of positions start + i step (2^24 = the whole ramp) for
// i < n under the spread, as linear gradients fetch them: one position at
// a time (the reference) and the loops FetchSpan runs.
void LinearSpanPlain(const Ramp& ramp, Spread spread, int64_t start, int64_t step, int n,
                     uint32_t* out);
void LinearSpanFast(const Ramp& ramp, Spread spread, int64_t start, int64_t step, int n,
                    uint32_t* out);

// A premultiplied pixel under a colour transform (on its straight colour).
uint32_t TransformPremultiplied(uint32_t p, const ColorTransform& cx);

}  // namespace vec
