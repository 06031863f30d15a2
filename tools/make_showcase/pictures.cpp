#include "tools/make_showcase/pictures.h"

#include <algorithm>
#include <cmath>

namespace showcase {

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // straight colour, 0-1
};

uint32_t Premultiplied(const Rgba& c) {
  const double a = std::clamp(c.a, 0.0, 1.0);
  auto channel = [a](double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0));
  };
  const uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255.0));
  return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | alpha;
}

// The balloon at one point of its texel space (x right, y down, both in
// texels): its envelope of gores in two colours, lit from the upper left;
// the ropes; the basket.
Rgba BalloonAt(double x, double y) {
  const double cx = kBalloonWidth / 2.0;
  // Envelope: a circle on top narrowing into a cone down to the throat.
  const double top = 4, radius = 27, throatY = 66, throatHalf = 6;
  const double centreY = top + radius;
  double half = 0;
  if (y >= top && y <= centreY) {
    half = std::sqrt(std::max(0.0, radius * radius - (centreY - y) * (centreY - y)));
  } else if (y > centreY && y <= throatY) {
    const double t = (y - centreY) / (throatY - centreY);
    half = radius * std::cos(t * 1.2) * (1 - t) + throatHalf * t;
  }
  const double dx = x - cx;
  if (half > 0 && std::fabs(dx) <= half) {
    const double u = dx / half;  // -1..1 across
    const double gore = std::asin(std::clamp(u, -1.0, 1.0)) / (3.14159265358979 / 10.0);
    const bool red = static_cast<int>(std::floor(gore + 5)) % 2 == 0;
    Rgba c = red ? Rgba{0.86, 0.20, 0.22, 1} : Rgba{0.98, 0.78, 0.30, 1};
    // Light from the upper left, a rim of moonlight on the right.
    const double ny = (y - centreY) / (radius * 1.4);
    const double light = std::clamp(0.55 - 0.45 * u - 0.35 * ny, 0.15, 1.0);
    const double rim = std::max(0.0, u - 0.82) * 2.0;
    c.r = c.r * light + 0.35 * rim;
    c.g = c.g * light + 0.40 * rim;
    c.b = c.b * light + 0.60 * rim;
    return c;
  }
  // Ropes from the throat to the basket.
  const double basketTop = 76, basketBottom = 85, basketHalf = 7;
  if (y > throatY && y < basketTop) {
    const double t = (y - throatY) / (basketTop - throatY);
    for (double side : {-1.0, 1.0}) {
      const double rx = cx + side * (throatHalf + (basketHalf - 1 - throatHalf) * t);
      if (std::fabs(x - rx) < 0.6) return {0.45, 0.35, 0.28, 1};
    }
  }
  if (y >= basketTop && y <= basketBottom && std::fabs(dx) <= basketHalf) {
    const double weave = 0.08 * std::sin(x * 2.2) * std::sin(y * 2.2);
    return {0.50 + weave, 0.33 + weave, 0.18, 1};
  }
  return {};
}

}  // namespace

Picture DrawBalloon() {
  Picture p{kBalloonWidth, kBalloonHeight, {}};
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  constexpr int kSamples = 4;  // 4 x 4 samples a texel: soft edges in the alpha
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = BalloonAt(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      Rgba c;
      if (sum.a > 0)
        c = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kSamples * kSamples)};
      p.pixels[static_cast<std::size_t>(y) * p.width + x] = Premultiplied(c);
    }
  }
  return p;
}

Picture DrawCat() {
  // A cat sitting with its back to the moon, looking round: '#' fur in
  // shadow, 'o' fur where the moon catches it, 'e' eyes, '.' clear.
  static const char* const kRows[kCatSize] = {
      "................", "...o.....o......", "..o#o...o#o.....", "..o#######o.....",
      "..#########.....", "..##e###e##.....", "..#########.....", "...#######......",
      "....#####.......", "...#######......", "..#########..o..", "..#########...#.",
      "..##########..#.", "..##########.#o.", "...##########...", "...##.##.###....",
  };
  Picture p{kCatSize, kCatSize, {}};
  p.pixels.reserve(static_cast<std::size_t>(kCatSize) * kCatSize);
  for (const char* row : kRows) {
    for (int x = 0; x < kCatSize; ++x) {
      switch (row[x]) {
        case '#':
          p.pixels.push_back(Premultiplied({0.05, 0.04, 0.10, 1}));
          break;
        case 'o':
          p.pixels.push_back(Premultiplied({0.30, 0.28, 0.45, 1}));
          break;
        case 'e':
          p.pixels.push_back(Premultiplied({0.85, 0.95, 0.35, 1}));
          break;
        default:
          p.pixels.push_back(0);
          break;
      }
    }
  }
  return p;
}

}  // namespace showcase
