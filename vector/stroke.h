#pragma once
// Strokes turned into outlines: a path's contours widened by a pen into
// closed polygons that the non-zero rule fills (vec::FillPath).
#include "vector/geometry.h"

namespace vec {

enum class Cap : uint8_t { Round, None, Square };
enum class Join : uint8_t { Round, Bevel, Miter };

struct StrokeStyle {
  double width = 1.0;  // in pixels; below 1 (0 included) draws a 1-pixel hairline
  Cap startCap = Cap::Round;
  Cap endCap = Cap::Round;
  Join join = Join::Round;
  // With Join::Miter: a miter longer than miterLimit x width / 2 from the
  // corner is cut off there (not turned into a bevel).
  double miterLimit = 3.0;
  // A contour whose end meets its start is joined there unless noClose.
  bool noClose = false;
};

// The outline of `devicePath` (in pixels) stroked with `style`, as closed
// polygons for the non-zero rule. Curves are flattened to kFlattenTolerance.
// The work is bounded by the path's size: at most a fixed number of outline
// points per input segment and per join.
Path StrokeOutline(const Path& devicePath, const StrokeStyle& style);

}  // namespace vec
