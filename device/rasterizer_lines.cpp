/*
 * Draws a line as one pixel per step along its longer axis. Line cuts distant ends in floating
 * point, rounds both ends to pixels, narrows the range of steps to those that can meet the target,
 * then walks them with an integer error term and hands each shaded pixel to Plot. Colour, texture
 * position and offset all depend on the step number within the whole line, so narrowing the range
 * changes which pixels are visited, not what they look like.
 */
#include <algorithm>
#include <cmath>

#include "device/rasterizer.h"

// Line strips: Bresenham between rounded end points, clipped to the target
// before the pixels are walked.

namespace {

// Keeps a line's length near 2^25 steps at most, so products such as 2 * k * dm stay around 2^51,
// well within 64 bits.
constexpr double kLineGuard = 16777216.0;  // 2^24 pixels

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Does no bounds check: x and y must be inside the target, which Line ensures before each call.
void Rasterizer::Plot(int x, int y, D3DCOLOR src) {
  std::uint32_t* p = target_.pixels + static_cast<std::size_t>(y) * target_.pitch + x;
  const D3DCOLOR out = state_.blend.IsSrcAlphaOver() ? BlendSrcAlphaOver(src, *p)
                                                     : BlendPixel(state_.blend, src, *p);
  *p = out | target_.forcedBits;
}

void Rasterizer::Line(const RasterVertex& a, const RasterVertex& b) {
  if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) return;
  RasterVertex p = a;
  RasterVertex q = b;
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  if (std::fabs(ax) > kLineGuard || std::fabs(ay) > kLineGuard || std::fabs(bx) > kLineGuard ||
      std::fabs(by) > kLineGuard) {
    // Liang-Barsky against the guard band; the cut ends take the colours and
    // coordinates interpolated to them.
    double t0 = 0, t1 = 1;
    const double d[2] = {bx - ax, by - ay};
    const double start[2] = {ax, ay};
    // Inside a side means t * pd <= qd. A negative pd enters there and raises t0; a positive one
    // leaves and lowers t1. From x = 0 to 2^25, the high x side has pd = 2^25 and qd = 2^24, so t1
    // becomes 0.5.
    for (int axis = 0; axis < 2; ++axis) {
      for (int side = 0; side < 2; ++side) {
        const double pd = side == 0 ? -d[axis] : d[axis];
        const double qd = side == 0 ? start[axis] + kLineGuard : kLineGuard - start[axis];
        // The line runs parallel to this side: it is either wholly outside or not limited by it,
        // and there is no crossing to divide for.
        if (pd == 0) {
          if (qd < 0) return;
          continue;
        }
        const double r = qd / pd;
        if (pd < 0)
          t0 = std::max(t0, r);
        else
          t1 = std::min(t1, r);
      }
    }
    // Also drops a line that meets the guard band in a single point.
    if (!(t0 < t1)) return;
    auto at = [&](double t) {
      RasterVertex r;
      r.x = static_cast<float>(ax + t * d[0]);
      r.y = static_cast<float>(ay + t * d[1]);
      r.diffuse = 0;
      r.specular = 0;
      for (int ch = 0; ch < 4; ++ch) {
        r.diffuse |= static_cast<D3DCOLOR>(
                         RoundToChannel(ChannelOf(a.diffuse, ch) +
                                        t * (ChannelOf(b.diffuse, ch) - ChannelOf(a.diffuse, ch))))
                     << (8 * ch);
        r.specular |= static_cast<D3DCOLOR>(RoundToChannel(
                          ChannelOf(a.specular, ch) +
                          t * (ChannelOf(b.specular, ch) - ChannelOf(a.specular, ch))))
                      << (8 * ch);
      }
      r.u = static_cast<float>(a.u + t * (static_cast<double>(b.u) - a.u));
      r.v = static_cast<float>(a.v + t * (static_cast<double>(b.v) - a.v));
      return r;
    };
    p = at(t0);
    q = at(t1);
  }

  // End points rounded to the nearest pixel centre, halves up.
  const std::int64_t x0 = static_cast<std::int64_t>(std::floor(static_cast<double>(p.x) + 0.5));
  const std::int64_t y0 = static_cast<std::int64_t>(std::floor(static_cast<double>(p.y) + 0.5));
  const std::int64_t x1 = static_cast<std::int64_t>(std::floor(static_cast<double>(q.x) + 0.5));
  const std::int64_t y1 = static_cast<std::int64_t>(std::floor(static_cast<double>(q.y) + 0.5));
  const std::int64_t adx = x1 > x0 ? x1 - x0 : x0 - x1;
  const std::int64_t ady = y1 > y0 ? y1 - y0 : y0 - y1;
  const bool xMajor = adx >= ady;
  const std::int64_t n = xMajor ? adx : ady;  // pixels lit: k = 0 .. n - 1
  // Both ends fall on the same pixel. Returning here also keeps n from being a zero divisor below.
  if (n == 0) return;
  const std::int64_t major0 = xMajor ? x0 : y0;
  const std::int64_t minor0 = xMajor ? y0 : x0;
  const std::int64_t majorStep = (xMajor ? x1 - x0 : y1 - y0) > 0 ? 1 : -1;
  const std::int64_t minorStep = (xMajor ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
  const std::int64_t dm = xMajor ? ady : adx;
  const std::int64_t majorLimit = xMajor ? target_.width : target_.height;
  const std::int64_t minorLimit = xMajor ? target_.height : target_.width;

  // Steps whose major coordinate is inside the target...
  std::int64_t kFirst = 0, kLast = n - 1;
  // For a width of 100, a line going right from column -10 starts at step 10; one going left from
  // column 120 starts at step 21, which is column 99.
  if (majorStep > 0) {
    kFirst = std::max(kFirst, -major0);
    kLast = std::min(kLast, majorLimit - 1 - major0);
  } else {
    kFirst = std::max(kFirst, major0 - (majorLimit - 1));
    kLast = std::min(kLast, major0);
  }
  // ...and, within a pixel or two, whose minor coordinate is (checked
  // exactly per pixel below).
  const std::int64_t offLo = minorStep > 0 ? -minor0 : minor0 - (minorLimit - 1);
  const std::int64_t offHi = minorStep > 0 ? minorLimit - 1 - minor0 : minor0;
  if (dm == 0) {
    if (offLo > 0 || offHi < 0) return;
  } else {
    // The offset is about k * dm / n, so this turns it round to find k, with a margin for
    // rounding. The bounds stay in double until they are limited to n and -1, values that make the
    // range empty when the line misses the target.
    const double lo = std::floor(static_cast<double>(offLo - 1) * n / dm) - 1;
    const double hi = std::ceil(static_cast<double>(offHi + 1) * n / dm) + 1;
    if (lo > static_cast<double>(kFirst))
      kFirst = static_cast<std::int64_t>(std::min(lo, static_cast<double>(n)));
    if (hi < static_cast<double>(kLast)) kLast = static_cast<std::int64_t>(std::max(hi, -1.0));
  }
  if (kFirst > kLast) return;

  // Minor offset at step k: floor((2 k dm + n) / 2n), kept incrementally.
  // Ends of one colour give that colour at every step ((c (n - k) + c k +
  // n / 2) / n = c), and with no texture every stage reads white: the chain
  // then gives one colour for the whole line.
  const bool oneColour = noTextures_ && p.diffuse == q.diffuse && p.specular == q.specular;
  D3DCOLOR lineColour = 0;
  if (oneColour) {
    const D3DCOLOR white[kNumStages] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    lineColour = CombineStages(state_.stages, p.diffuse, p.specular, white);
  }

  const std::int64_t twoN = 2 * n;
  // Starts the error term directly at kFirst, without walking the skipped steps. With n = 5 and dm
  // = 2 the offsets are 0, 0, 1, 1, 2; starting at k = 3 gives 17 / 10, so offset 1 and remainder
  // 7.
  const std::int64_t num = 2 * kFirst * dm + n;
  std::int64_t offset = num / twoN;
  std::int64_t acc = num % twoN;
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    const std::int64_t major = major0 + majorStep * k;
    const std::int64_t minor = minor0 + minorStep * offset;
    if (oneColour && minor >= 0 && minor < minorLimit) {
      const int px = static_cast<int>(xMajor ? major : minor);
      const int py = static_cast<int>(xMajor ? minor : major);
      Plot(px, py, lineColour);
    } else if (minor >= 0 && minor < minorLimit) {
      D3DCOLOR diffuse = 0, specular = 0;
      for (int ch = 0; ch < 4; ++ch) {
        // The weights n - k and k add up to n, so the result stays between the two end values.
        // From 0 to 255 with n = 4, step 1 gives (255 + 2) / 4 = 64.
        const std::int64_t d =
            (ChannelOf(p.diffuse, ch) * (n - k) + ChannelOf(q.diffuse, ch) * k + n / 2) / n;
        const std::int64_t sp =
            (ChannelOf(p.specular, ch) * (n - k) + ChannelOf(q.specular, ch) * k + n / 2) / n;
        diffuse |= static_cast<D3DCOLOR>(d) << (8 * ch);
        specular |= static_cast<D3DCOLOR>(sp) << (8 * ch);
      }
      const double t = static_cast<double>(k) / static_cast<double>(n);
      const double u = p.u + t * (static_cast<double>(q.u) - p.u);
      const double v = p.v + t * (static_cast<double>(q.v) - p.v);
      D3DCOLOR texels[kNumStages];
      for (int s = 0; s < kNumStages; ++s) texels[s] = SampleWrapped(state_.textures[s], u, v);
      const int px = static_cast<int>(xMajor ? major : minor);
      const int py = static_cast<int>(xMajor ? minor : major);
      Plot(px, py, CombineStages(state_.stages, diffuse, specular, texels));
    }
    // Runs for pixels outside the target too, since the offset has to keep up with k. dm is at
    // most n, so one subtraction brings acc back below twoN.
    acc += 2 * dm;
    if (acc >= twoN) {
      acc -= twoN;
      ++offset;
    }
  }
}
