#pragma once
// Style and curve helpers shared by the showcase's scenery.
#include <functional>
#include <vector>

#include "tools/make_showcase/drawing.h"

namespace showcase {

// A LINESTYLE2 of `width` pixels (0: a hairline).
swf::LineStyle Stroke(double width, swf::RGBA color, int cap = swf::kCapRound,
                      int join = swf::kJoinRound, double miterLimit = 3.0);
swf::FillStyle Linear(double x0, double y0, double x1, double y1,
                      const std::vector<swf::GradRecord>& stops, int spread = 0,
                      int interpolation = 0);
swf::FillStyle Radial(double cx, double cy, double r, const std::vector<swf::GradRecord>& stops);

// DefineShape3 tags of one fill: an ellipse, or a closed polygon (x, y
// pairs, clockwise on the stage).
Bytes FilledEllipse(uint16_t id, const swf::FillStyle& fill, double cx, double cy, double rx,
                    double ry);
Bytes FilledPolygon(uint16_t id, const swf::FillStyle& fill, const std::vector<double>& xy);

// A smooth run of quadratic curves along y = f(x) from x0 to x1 in `steps`
// pieces, each passing through f at its middle; the pen must stand at (x0, f(x0)).
void CurveAlong(Pen& pen, const std::function<double(double)>& f, double x0, double x1, int steps);

}  // namespace showcase
