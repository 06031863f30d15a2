#pragma once
// Texture coordinates walking along a row of pixels, with wrap addressing.
//
// A coordinate is kept in texels as fixed point with 32 fractional bits,
// always in [0, size << 32): the row's first value is value mod size,
// truncated (so its texel is exactly floor(value) mod size), and each pixel
// adds the per-pixel step, itself reduced mod size and rounded to nearest.

#include <algorithm>
#include <cmath>
#include <cstdint>

// A texture as the rasterizer reads it.
struct TextureView {
  const std::uint32_t* texels = nullptr;  // null: no texture
  int width = 0;
  int height = 0;
  int pitch = 0;  // in texels
};

inline std::int64_t WrappedFixed(double value, int size, bool roundToNearest) {
  if (!std::isfinite(value) || size <= 0) return 0;
  // fmod is exact, and gives value itself when |value| < size: the call is
  // skipped then, with the same result.
  double r = std::fabs(value) < size ? value : std::fmod(value, static_cast<double>(size));
  if (r < 0) r += size;
  const double scaled = r * 4294967296.0;
  std::int64_t f = roundToNearest ? std::llround(scaled) : static_cast<std::int64_t>(scaled);
  const std::int64_t period = static_cast<std::int64_t>(size) << 32;
  if (f >= period) f -= period;
  return std::max<std::int64_t>(f, 0);
}

struct WrapCoord {
  std::int64_t pos = 0, step = 0, period = 0;
  void Init(double start, double perPixel, int size) { Init(start, StepFor(perPixel, size), size); }
  // With the step already worked out by StepFor.
  void Init(double start, std::int64_t fixedStep, int size) {
    period = static_cast<std::int64_t>(std::max(size, 1)) << 32;
    pos = WrappedFixed(start, size, false);
    step = fixedStep;
  }
  static std::int64_t StepFor(double perPixel, int size) {
    return WrappedFixed(perPixel, size, true);
  }
  int Index() const { return static_cast<int>(pos >> 32); }
  void Advance() {
    pos += step;
    if (pos >= period) pos -= period;
  }
};

// The texels of one texture under a row, pixel after pixel (none for no
// texture: Next must then not be called).
struct TexelWalk {
  const TextureView* tex;
  WrapCoord s, t;
  // u and v at the row's first pixel and their steps per pixel.
  TexelWalk(const TextureView& texture, double u, double dudx, double v, double dvdx)
      : tex(&texture) {
    s.Init(u * texture.width, dudx * texture.width, texture.width);
    t.Init(v * texture.height, dvdx * texture.height, texture.height);
  }
  // The same with the steps of a whole triangle worked out once (StepsFor).
  struct Steps {
    std::int64_t s = 0, t = 0;
  };
  static Steps StepsFor(const TextureView& texture, double dudx, double dvdx) {
    return {WrapCoord::StepFor(dudx * texture.width, texture.width),
            WrapCoord::StepFor(dvdx * texture.height, texture.height)};
  }
  TexelWalk(const TextureView& texture, double u, double v, const Steps& steps) : tex(&texture) {
    s.Init(u * texture.width, steps.s, texture.width);
    t.Init(v * texture.height, steps.t, texture.height);
  }
  std::uint32_t Next() {
    const std::uint32_t texel =
        tex->texels[static_cast<std::size_t>(t.Index()) * tex->pitch + s.Index()];
    s.Advance();
    t.Advance();
    return texel;
  }
};

// The texel at (u, v) on its own, by the same rule (white for no texture).
inline std::uint32_t SampleWrapped(const TextureView& tex, double u, double v) {
  if (tex.texels == nullptr) return 0xFFFFFFFFu;
  const int i = static_cast<int>(WrappedFixed(u * tex.width, tex.width, false) >> 32);
  const int j = static_cast<int>(WrappedFixed(v * tex.height, tex.height, false) >> 32);
  return tex.texels[static_cast<std::size_t>(j) * tex.pitch + i];
}
