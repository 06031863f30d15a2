#include "vector/geometry.h"

#include <cmath>

namespace vec {

bool Matrix::Invert(Matrix& out) const {
  const double det = Determinant();
  if (!(std::fabs(det) > 1e-300) || !std::isfinite(det)) {
    out = Matrix{};
    return false;
  }
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

void Path::MoveTo(Point p) {
  verbs_.push_back(Verb::MoveTo);
  points_.push_back(p);
}

void Path::LineTo(Point p) {
  verbs_.push_back(Verb::LineTo);
  points_.push_back(p);
}

void Path::QuadTo(Point control, Point to) {
  verbs_.push_back(Verb::QuadTo);
  points_.push_back(control);
  points_.push_back(to);
}

void Path::Close() { verbs_.push_back(Verb::Close); }

void Path::Clear() {
  verbs_.clear();
  points_.clear();
}

namespace {

template <class T>
void Grow(std::vector<T>& v, std::size_t more) {
  const std::size_t need = v.size() + more;
  if (need > v.capacity()) v.reserve(need > 2 * v.capacity() ? need : 2 * v.capacity());
}

}  // namespace

void Path::Reserve(std::size_t verbs, std::size_t points) {
  Grow(verbs_, verbs);
  Grow(points_, points);
}

Path Path::Transformed(const Matrix& m) const {
  Path out;
  out.verbs_ = verbs_;
  out.points_.reserve(points_.size());
  for (const Point& p : points_) out.points_.push_back(m.Apply(p));
  return out;
}

void FlattenQuad(Point p0, Point control, Point p2, double tolerance, std::vector<Point>& out) {
  // The distance of a quadratic from its chord is at most a quarter of the
  // second difference |p0 - 2 control + p2|; n equal steps in t reduce the
  // error by n squared.
  const double ddx = p0.x - 2.0 * control.x + p2.x;
  const double ddy = p0.y - 2.0 * control.y + p2.y;
  const double dd = std::sqrt(ddx * ddx + ddy * ddy);
  int n = 1;
  if (tolerance > 0.0 && dd != 0.0) {  // NaN goes in, and is cut to the most pieces
    const double pieces = std::sqrt(dd / (4.0 * tolerance));
    if (!(pieces < kMaxCurvePieces)) {
      n = kMaxCurvePieces;  // also catches NaN from non-finite input
    } else {
      n = static_cast<int>(std::ceil(pieces));
      if (n < 1) n = 1;
    }
  }
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double u = 1.0 - t;
    out.push_back({u * u * p0.x + 2.0 * u * t * control.x + t * t * p2.x,
                   u * u * p0.y + 2.0 * u * t * control.y + t * t * p2.y});
  }
  out.push_back(p2);
}

}  // namespace vec
