/*
 * Checks matrix composition and inversion, then measures flattened quadratic curves against the
 * exact curve. The curve cases walk 64 parameter values and look up the piece covering each, which
 * relies on the pieces splitting t evenly. A last call passes huge and NaN coordinates to pin the
 * piece count.
 */
#include "vector/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vec {
namespace {

TEST(Matrix, ComposesInnerFirstAndInverts) {
  const Matrix scale = Matrix::Scale(2.0, 3.0);
  const Matrix move = Matrix::Translate(10.0, -4.0);
  // The right-hand factor acts first: (1, 1) scales to (2, 3), then moves to (12, -1). Moving
  // first would give (22, -9).
  const Point p = (move * scale).Apply({1.0, 1.0});
  EXPECT_EQ(p.x, 12.0);
  EXPECT_EQ(p.y, -1.0);

  Matrix inverse;
  ASSERT_TRUE((move * scale).Invert(inverse));
  const Point back = inverse.Apply(p);
  EXPECT_DOUBLE_EQ(back.x, 1.0);
  EXPECT_DOUBLE_EQ(back.y, 1.0);
  EXPECT_FALSE(Matrix::Scale(0.0, 1.0).Invert(inverse));
}

TEST(FlattenQuad, StaysWithinToleranceAndIsBounded) {
  struct Case {
    const char* name;
    Point p0, control, p2;
  } cases[] = {
      {"gentle arc", {0, 0}, {50, 10}, {100, 0}},
      {"sharp turn", {0, 0}, {1000, 1000}, {0, 1}},
      {"straight", {0, 0}, {5, 5}, {10, 10}},
  };
  for (const Case& c : cases) {
    std::vector<Point> out;
    FlattenQuad(c.p0, c.control, c.p2, kFlattenTolerance, out);
    ASSERT_FALSE(out.empty()) << c.name;
    EXPECT_EQ(out.back().x, c.p2.x) << c.name;
    EXPECT_LE(out.size(), static_cast<std::size_t>(kMaxCurvePieces)) << c.name;
    // Every curve point lies near the polyline piece covering its t.
    const int n = static_cast<int>(out.size());
    for (int k = 0; k < 64; ++k) {
      const double t = (k + 0.5) / 64.0, u = 1.0 - t;
      const Point q{u * u * c.p0.x + 2 * u * t * c.control.x + t * t * c.p2.x,
                    u * u * c.p0.y + 2 * u * t * c.control.y + t * t * c.p2.y};
      // Piece i covers t from i/n to (i+1)/n, so with n = 4, t = 0.6 falls in piece 2. The list
      // holds end points only, hence p0 as the start of piece 0.
      const int i = static_cast<int>(t * n);
      const Point a = i == 0 ? c.p0 : out[i - 1], b = out[i];
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      const double dist = len == 0 ? std::hypot(q.x - a.x, q.y - a.y)
                                   : std::fabs((q.x - a.x) * dy - (q.y - a.y) * dx) / len;
      EXPECT_LE(dist, kFlattenTolerance * 1.01) << c.name << " t=" << t;
    }
  }
  std::vector<Point> out;
  FlattenQuad({0, 0}, {1e300, -1e300}, {NAN, 0}, kFlattenTolerance, out);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(kMaxCurvePieces));
}

}  // namespace
}  // namespace vec
