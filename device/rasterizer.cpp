/*
 * Turns a triangle into rows of blended pixels. Triangle does the work that is common to all its
 * pixels once, picks the cheapest shading mode the state allows, culls, clips if it must, and
 * hands snapped corners to Cover. Cover finds each row's first and last pixel in integers and
 * gives them to Span, which runs the loop for the chosen mode. Shading planes come from the
 * unsnapped vertices, while coverage comes from the snapped ones. The table cache belongs to the
 * caller and outlives the rasterizer, so its contents are checked against the current state before
 * use.
 */
#include "device/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::int64_t kSubpixel = 256;       // vertex positions snap to 1/256 pixel
// Bounds the integer arithmetic: snapped coordinates stay within 2^28, their differences within
// 2^29 and each product within 2^58, so areas and edge values fit in 64 bits.
constexpr double kTriangleGuard = 1048576.0;  // 2^20 pixels
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

// Floor and ceiling of n / d for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  // Integer division truncates toward zero, which is one too high for an inexact negative
  // quotient: -7 / 4 gives -1, but the floor is -2.
  if (n % d != 0 && n < 0) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// An attribute as a linear function of the pixel position over a triangle.
struct Plane {
  // Anchored at the first vertex (x0, y0), where the value is exactly a0; dx and dy are the
  // changes per pixel.
  double a0 = 0, dx = 0, dy = 0, x0 = 0, y0 = 0;
  double At(double px, double py) const { return a0 + dx * (px - x0) + dy * (py - y0); }
};

// Solves for the two slopes that carry a0 to a1 and a2 at the other corners. det is twice the
// signed area and must not be zero. For corners (0,0), (4,0), (0,2) with values 0, 8, 6, det is 8,
// dx = 8 * 2 / 8 = 2 and dy = 6 * 4 / 8 = 3.
Plane MakePlane(const double (&x)[3], const double (&y)[3], double a0, double a1, double a2,
                double det) {
  Plane p;
  p.a0 = a0;
  p.x0 = x[0];
  p.y0 = y[0];
  const double d1 = a1 - a0;
  const double d2 = a2 - a0;
  if (d1 == 0 && d2 == 0) return p;  // constant: exactly a0 everywhere
  p.dx = (d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) / det;
  p.dy = (d2 * (x[1] - x[0]) - d1 * (x[2] - x[0])) / det;
  return p;
}

bool Finite(float v) { return std::isfinite(v); }

enum class BlendKind { kReplace, kSrcAlphaOver, kOther };

BlendKind KindOf(const BlendState& blend) {
  if (!blend.enabled) return BlendKind::kReplace;
  if (blend.IsSrcAlphaOver()) return BlendKind::kSrcAlphaOver;
  return BlendKind::kOther;
}

// The blend kind is a template parameter, so it is chosen once per span and not tested at each
// pixel.
template <BlendKind kKind>
inline std::uint32_t Put(const BlendState& blend, D3DCOLOR src, std::uint32_t dst) {
  if constexpr (kKind == BlendKind::kReplace) {
    return src;
  } else if constexpr (kKind == BlendKind::kSrcAlphaOver) {
    return BlendSrcAlphaOver(src, dst);
  } else {
    return BlendPixel(blend, src, dst);
  }
}

template <BlendKind kKind>
void FillSpan(std::uint32_t* out, int count, D3DCOLOR src, const BlendState& blend,
              std::uint32_t forced) {
  for (int i = 0; i < count; ++i) out[i] = Put<kKind>(blend, src, out[i]) | forced;
}

// The walk is taken by value: this loop advances its own copy. Each texel is read once, in order
// from left to right.
template <BlendKind kKind>
void TexturedSpan(std::uint32_t* out, int count, TexelWalk walk, const ChannelTables& tables,
                  const BlendState& blend, std::uint32_t forced) {
  for (int i = 0; i < count; ++i)
    out[i] = Put<kKind>(blend, tables.Apply(walk.Next()), out[i]) | forced;
}

}  // namespace

// Everything about one triangle that its spans need.
struct Rasterizer::Setup {
  // From cheapest to dearest: one colour for the whole triangle, one texel per pixel with constant
  // colours, or the whole stage chain at every pixel.
  enum class Mode { kFlat, kTables, kGeneric };
  Mode mode = Mode::kGeneric;
  Plane u, v;
  Plane colour[8];  // diffuse blue, green, red, alpha, then specular
  bool constantColours = true;
  D3DCOLOR diffuse = kWhite;
  D3DCOLOR specular = 0;
  D3DCOLOR flat = 0;                      // kFlat: the chain's result
  TexelWalk::Steps steps;                 // kTables: stage 0's steps along a row
  bool isModulateAdd = false;             // kTables: the span kernel draws...
  ModulateAddKernel kernel;               // ...prepared for this triangle
  // Points into the shared cache, so it holds only until TablesFor next rebuilds the tables; a
  // Setup lives no longer than one Triangle call.
  const ChannelTables* tables = nullptr;  // kTables otherwise
};

Rasterizer::Rasterizer(const RenderTarget& target, const PipelineState& state, ShadeCache& cache)
    : target_(target), state_(state), cache_(cache) {
  // The tables are indexed by a single texel, so they can stand for the chain only while stages 1
  // and 2 have no texture.
  onlyStage0Textured_ =
      state_.textures[1].texels == nullptr && state_.textures[2].texels == nullptr;
  noTextures_ = onlyStage0Textured_ && state_.textures[0].texels == nullptr;
  kernels_ = ActiveKernelSet();
}

// The key is every stage plus both colours. The texture is left out because the tables hold an
// answer for each possible texel value, so changing only the texture keeps them usable. A miss
// overwrites the tables in place.
const ShadeCache& Rasterizer::TablesFor(D3DCOLOR diffuse, D3DCOLOR specular) {
  ShadeCache& c = cache_;
  const bool same = c.valid && c.diffuse == diffuse && c.specular == specular &&
                    std::equal(c.stages, c.stages + kNumStages, state_.stages);
  if (!same) {
    BuildChannelTables(state_.stages, diffuse, specular, &c.tables);
    std::copy(state_.stages, state_.stages + kNumStages, c.stages);
    c.diffuse = diffuse;
    c.specular = specular;
    c.valid = true;
  }
  return c;
}

void Rasterizer::Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const RasterVertex* v[3] = {&a, &b, &c};
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    if (!Finite(v[i]->x) || !Finite(v[i]->y)) return;
    x[i] = v[i]->x;
    y[i] = v[i]->y;
  }
  // Twice the signed area, positive for corners running clockwise with y down. Zero means the
  // corners lie on one line: there is nothing to fill, and MakePlane would divide by it.
  const double det = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
  if (det == 0 || !std::isfinite(det)) return;

  Setup s;
  s.constantColours = a.diffuse == b.diffuse && a.diffuse == c.diffuse &&
                      a.specular == b.specular && a.specular == c.specular;
  s.diffuse = a.diffuse;
  s.specular = a.specular;
  s.u = MakePlane(x, y, a.u, b.u, c.u, det);
  s.v = MakePlane(x, y, a.v, b.v, c.v, det);
  // Colours that vary rule out both faster modes, since a table or a flat result is worked out for
  // one diffuse and one specular value.
  if (!s.constantColours) {
    for (int ch = 0; ch < 4; ++ch) {
      s.colour[ch] = MakePlane(x, y, ChannelOf(a.diffuse, ch), ChannelOf(b.diffuse, ch),
                               ChannelOf(c.diffuse, ch), det);
      s.colour[4 + ch] = MakePlane(x, y, ChannelOf(a.specular, ch), ChannelOf(b.specular, ch),
                                   ChannelOf(c.specular, ch), det);
    }
    s.mode = Setup::Mode::kGeneric;
  } else if (!onlyStage0Textured_) {
    s.mode = Setup::Mode::kGeneric;
  } else if (state_.textures[0].texels != nullptr) {
    s.mode = Setup::Mode::kTables;
    s.steps = TexelWalk::StepsFor(state_.textures[0], s.u.dx, s.v.dx);
    // The kernel replaces or blends with source alpha; other blends take
    // the tables.
    const BlendKind kind = KindOf(state_.blend);
    ModulateAdd ma{};
    // ma is filled in by the test itself, so it is used only when the test succeeds. TablesFor is
    // called only otherwise, which spares building tables the kernel would not read.
    s.isModulateAdd = kind != BlendKind::kOther &&
                      ModulateAddOf(state_.stages, s.diffuse, s.specular, &ma);
    if (s.isModulateAdd) {
      s.kernel.Prepare(kernels_, state_.textures[0], s.steps, ma, kind == BlendKind::kSrcAlphaOver,
                       target_.forcedBits);
    } else {
      s.tables = &TablesFor(s.diffuse, s.specular).tables;
    }
  } else {
    s.mode = Setup::Mode::kFlat;
    // With no texture, TEXTURE reads white in every stage and nothing varies from pixel to pixel,
    // so the chain is run once here.
    const D3DCOLOR white[kNumStages] = {kWhite, kWhite, kWhite};
    s.flat = CombineStages(state_.stages, s.diffuse, s.specular, white);
  }

  // Culling looks at the winding on screen (y down): positive area runs
  // clockwise.
  auto culled = [this](double area) {
    // Any other cull value keeps both windings.
    return (state_.cull == D3DCULL_CCW && area < 0) || (state_.cull == D3DCULL_CW && area > 0);
  };

  bool inGuard = true;
  for (int i = 0; i < 3; ++i) {
    inGuard = inGuard && std::fabs(x[i]) <= kTriangleGuard && std::fabs(y[i]) <= kTriangleGuard;
  }
  if (inGuard) {
    std::int64_t sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
      sx[i] = std::llround(x[i] * kSubpixel);
      sy[i] = std::llround(y[i] * kSubpixel);
    }
    // Measured again after snapping, because a thin triangle can collapse or turn over: (0,0),
    // (0.001,0), (0,5) has a nonzero det, but 0.001 * 256 rounds to 0 and the area vanishes.
    // Culling therefore goes by the snapped shape.
    const std::int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    if (area == 0 || culled(static_cast<double>(area))) return;
    Cover(s, sx, sy);
    return;
  }

  // Clip to the guard band (Sutherland-Hodgman), then cover the clipped
  // polygon as a fan. Shading still comes from the whole triangle's planes.
  if (culled(det)) return;
  struct P {
    double x, y;
  };
  // Cutting a convex polygon along a line adds at most one corner, so three corners become at most
  // seven after four cuts and fit in eight.
  P poly[8] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
  int n = 3;
  // Sides 0 and 1 are the low and high x bounds, 2 and 3 the low and high y bounds. Each pass cuts
  // what the one before left, and n = 0 ends the work early.
  for (int side = 0; side < 4 && n > 0; ++side) {
    const bool isX = side < 2;
    const double bound = (side % 2 == 0) ? -kTriangleGuard : kTriangleGuard;
    auto inside = [&](const P& p) {
      const double coord = isX ? p.x : p.y;
      return side % 2 == 0 ? coord >= bound : coord <= bound;
    };
    // The crossing is worked out from the lexicographically smaller end, so
    // an edge shared by two triangles is cut at the same point in both.
    auto cross = [&](P p, P q) {
      if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
      // Called only for ends on opposite sides of the bound, so they differ in this coordinate and
      // the divisor is not zero. The clipped coordinate is set to the bound itself, so rounding in
      // t cannot leave it outside.
      const double t = isX ? (bound - p.x) / (q.x - p.x) : (bound - p.y) / (q.y - p.y);
      return isX ? P{bound, p.y + t * (q.y - p.y)} : P{p.x + t * (q.x - p.x), bound};
    };
    P out[8];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const P& cur = poly[i];
      const P& next = poly[(i + 1) % n];
      const bool curIn = inside(cur);
      const bool nextIn = inside(next);
      // Keeping the corner first and adding the crossing after it preserves the order around the
      // polygon, which the fan below and its winding test depend on.
      if (curIn) out[m++] = cur;
      if (curIn != nextIn) out[m++] = cross(cur, next);
    }
    std::copy(out, out + m, poly);
    n = m;
  }
  for (int i = 1; i + 1 < n; ++i) {
    const P* corner[3] = {&poly[0], &poly[i], &poly[i + 1]};
    std::int64_t sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
      sx[k] = std::llround(corner[k]->x * kSubpixel);
      sy[k] = std::llround(corner[k]->y * kSubpixel);
    }
    const std::int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    // Culling was already settled from det, so a piece has only to wind the same way as the whole
    // triangle.
    if ((area > 0) != (det > 0) || area == 0) continue;  // folded over by snapping
    Cover(s, sx, sy);
  }
}

void Rasterizer::Cover(const Setup& setup, const std::int64_t (&xs)[3],
                       const std::int64_t (&ys)[3]) {
  int order[3] = {0, 1, 2};
  const std::int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
  if (area == 0) return;
  // Makes the corners run clockwise whichever way they came, so one inside test serves both
  // windings. Only the order of edges changes; shading is untouched.
  if (area < 0) std::swap(order[1], order[2]);

  // With the vertices running clockwise on screen, the inside of edge A->B
  // is where E(P) = (Bx - Ax)(Py - Ay) - (By - Ay)(Px - Ax) > 0. A pixel
  // centre on the edge (E = 0) is inside when the edge is a top edge
  // (By = Ay, Bx > Ax) or a left edge (By < Ay): threshold 0, else 1.
  struct Edge {
    std::int64_t ax, ay, dx, dy, threshold;
  };
  Edge edges[3];
  for (int e = 0; e < 3; ++e) {
    const int i = order[e];
    const int j = order[(e + 1) % 3];
    Edge& ed = edges[e];
    ed.ax = xs[i];
    ed.ay = ys[i];
    ed.dx = xs[j] - xs[i];
    ed.dy = ys[j] - ys[i];
    const bool topLeft = ed.dy < 0 || (ed.dy == 0 && ed.dx > 0);
    // E is an integer, so E > 0 is the same as E >= 1, and a single >= comparison covers both
    // kinds of edge.
    ed.threshold = topLeft ? 0 : 1;
  }
  const std::int64_t yMin = std::min({ys[0], ys[1], ys[2]});
  const std::int64_t yMax = std::max({ys[0], ys[1], ys[2]});
  // A row counts when its centre, at row * 256, lies within the vertical extent: yMin = 300 and
  // yMax = 1000 give rows 2 to 3. Clamping here keeps every later pixel address inside the
  // target's height.
  const std::int64_t rowFirst = std::max<std::int64_t>(CeilDiv(yMin, kSubpixel), 0);
  const std::int64_t rowLast =
      std::min<std::int64_t>(FloorDiv(yMax, kSubpixel), target_.height - 1);

  for (std::int64_t row = rowFirst; row <= rowLast; ++row) {
    const std::int64_t py = row * kSubpixel;
    std::int64_t first = 0;
    std::int64_t last = target_.width - 1;
    bool empty = false;
    for (const Edge& ed : edges) {
      // E at pixel column px is c - dy * 256 * px; it must reach threshold.
      const std::int64_t c = ed.dx * (py - ed.ay) + ed.dy * ed.ax;
      if (ed.dy == 0) {
        // Along a horizontal edge E does not depend on the column, so the edge accepts or rejects
        // the whole row.
        empty = empty || c < ed.threshold;
      } else if (ed.dy < 0) {
        // E grows to the right, so this edge sets the first pixel. An edge going up at x = 256
        // from y = 1024 to 0 has dy = -1024 and c = -262144; the bound is 262144 / 262144 = 1, and
        // column 1, exactly on the edge, is included.
        first = std::max(first, CeilDiv(ed.threshold - c, -ed.dy * kSubpixel));
      } else {
        // E falls to the right, so this edge sets the last pixel. The same edge going down has c =
        // 262144 and threshold 1; 262143 / 262144 floors to 0, so column 1 is left to the
        // neighbour.
        last = std::min(last, FloorDiv(c - ed.threshold, ed.dy * kSubpixel));
      }
    }
    // A sliver can pass between pixel centres, leaving first beyond last, so the row has nothing
    // to draw.
    if (!empty && first <= last) {
      Span(setup, static_cast<int>(row), static_cast<int>(first), static_cast<int>(last));
    }
  }
}

// Relies on Cover for a row and columns already inside the target; nothing is checked again here.
void Rasterizer::Span(const Setup& s, int y, int xFirst, int xLast) {
  std::uint32_t* out = target_.pixels + static_cast<std::size_t>(y) * target_.pitch + xFirst;
  const int count = xLast - xFirst + 1;
  const BlendState& blend = state_.blend;
  const std::uint32_t forced = target_.forcedBits;
  switch (s.mode) {
    case Setup::Mode::kFlat:
      switch (KindOf(blend)) {
        case BlendKind::kReplace:
          FillSpan<BlendKind::kReplace>(out, count, s.flat, blend, forced);
          break;
        case BlendKind::kSrcAlphaOver:
          FillSpan<BlendKind::kSrcAlphaOver>(out, count, s.flat, blend, forced);
          break;
        case BlendKind::kOther:
          FillSpan<BlendKind::kOther>(out, count, s.flat, blend, forced);
          break;
      }
      return;
    case Setup::Mode::kTables: {
      // Each row starts afresh from the planes, so error gathered while stepping along one row
      // does not drift into the next.
      const TexelWalk walk(state_.textures[0], s.u.At(xFirst, y), s.v.At(xFirst, y), s.steps);
      const BlendKind kind = KindOf(blend);
      if (s.isModulateAdd) {
        // The blend kind and forced bits went to the kernel in Prepare, so they are not passed
        // again. The last argument is column 0 of the next row: taking off xFirst returns to the
        // start of this one, and the pitch moves down.
        s.kernel.Span(out, count, walk, out - xFirst + target_.pitch);
        return;
      }
      switch (kind) {
        case BlendKind::kReplace:
          TexturedSpan<BlendKind::kReplace>(out, count, walk, *s.tables, blend, forced);
          break;
        case BlendKind::kSrcAlphaOver:
          TexturedSpan<BlendKind::kSrcAlphaOver>(out, count, walk, *s.tables, blend, forced);
          break;
        case BlendKind::kOther:
          TexturedSpan<BlendKind::kOther>(out, count, walk, *s.tables, blend, forced);
          break;
      }
      return;
    }
    case Setup::Mode::kGeneric:
      GenericSpan(s, y, xFirst, xLast);
      return;
  }
}

// Any state, any colours: every pixel goes through the whole chain.
void Rasterizer::GenericSpan(const Setup& s, int y, int xFirst, int xLast) {
  const double u = s.u.At(xFirst, y);
  const double v = s.v.At(xFirst, y);
  TexelWalk walk[kNumStages] = {TexelWalk(state_.textures[0], u, s.u.dx, v, s.v.dx),
                                TexelWalk(state_.textures[1], u, s.u.dx, v, s.v.dx),
                                TexelWalk(state_.textures[2], u, s.u.dx, v, s.v.dx)};
  std::uint32_t* row = target_.pixels + static_cast<std::size_t>(y) * target_.pitch;
  for (int x = xFirst; x <= xLast; ++x) {
    D3DCOLOR diffuse = s.diffuse;
    D3DCOLOR specular = s.specular;
    if (!s.constantColours) {
      diffuse = 0;
      specular = 0;
      for (int ch = 0; ch < 4; ++ch) {
        // Evaluated from the plane at each pixel instead of being stepped, so no error builds up.
        // The result must fit eight bits, or it would spill into the next channel.
        diffuse |= static_cast<D3DCOLOR>(RoundToChannel(s.colour[ch].At(x, y))) << (8 * ch);
        specular |= static_cast<D3DCOLOR>(RoundToChannel(s.colour[4 + ch].At(x, y))) << (8 * ch);
      }
    }
    D3DCOLOR texels[kNumStages];
    for (int k = 0; k < kNumStages; ++k) {
      // White is also what the flat mode assumes for a missing texture, so the modes agree. Such a
      // stage's walk is never advanced.
      texels[k] = state_.textures[k].texels ? walk[k].Next() : kWhite;
    }
    row[x] =
        BlendPixel(state_.blend, CombineStages(state_.stages, diffuse, specular, texels), row[x]) |
        target_.forcedBits;
  }
}
