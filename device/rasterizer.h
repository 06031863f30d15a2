#pragma once
// The software rasterizer behind the device: triangles and lines of
// pre-transformed vertices (x, y in pixels), shaded by the texture-stage
// chain and blended into a 32-bit A8R8G8B8 target.
//
// Rules, fixed so that every frame is exact:
// - Pixel centres lie at integer coordinates. Triangle vertices snap to
//   1/256 pixel; a pixel belongs to a triangle when its centre is inside, or
//   on a top edge (horizontal, with the triangle below) or a left edge. Two
//   triangles that share an edge therefore cover each pixel along it once.
// - Triangles are walked row by row: each row's first and last pixel come
//   from the edges with integer arithmetic, clamped to the target before any
//   pixel is visited. Vertices beyond +-2^20 pixels are first clipped to that
//   guard band; a triangle or line with a NaN or infinite coordinate is not
//   drawn. Nothing is ever written outside the target.
// - Colours are interpolated linearly (Gouraud): each channel is the
//   triangle's plane through its vertices' values, evaluated at the pixel
//   centre and rounded to nearest. A triangle whose vertices share their
//   colours is shaded with exactly those colours.
// - Texture coordinates are interpolated linearly (no perspective) and
//   sampled at points with wrap addressing: texel (i, j) =
//   (floor(u x width) mod width, floor(v x height) mod height). Along a row
//   they advance in fixed point with 32 fractional bits of a texel, starting
//   from the exact value at the row's first pixel. All stages use the one set
//   of coordinates.
// - Lines light each pixel from the rounded first end point up to, not
//   including, the rounded last one: one pixel per step along the longer
//   axis (x on ties), the other coordinate being the offset k x d / n
//   rounded half up (Bresenham). Colours go linearly from end to end.

#include <cstdint>

#include "base/kernels.h"
#include "device/d3d8_types.h"
#include "device/modulate_add_span.h"
#include "device/shading.h"
#include "device/texel_walk.h"

struct RenderTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;                 // in pixels
  std::uint32_t forcedBits = 0;  // ORed into every written pixel (0xFF000000 for X8R8G8B8)
};

struct RasterVertex {
  float x = 0, y = 0;
  D3DCOLOR diffuse = 0xFFFFFFFFu;
  D3DCOLOR specular = 0;
  float u = 0, v = 0;
};

struct PipelineState {
  StageState stages[kNumStages];
  TextureView textures[kNumStages];
  BlendState blend;
  DWORD cull = D3DCULL_CCW;
};

// What the stage chain gives for constant colours and a stage-0 texture
// when it is not a plain modulate-and-add (see ModulateAddOf), kept from
// draw to draw while the stages and the colours stay the same.
struct ShadeCache {
  bool valid = false;
  StageState stages[kNumStages] = {};
  D3DCOLOR diffuse = 0;
  D3DCOLOR specular = 0;
  ChannelTables tables;
};

// Draws into one target with one pipeline state; made for each draw call.
class Rasterizer {
 public:
  Rasterizer(const RenderTarget& target, const PipelineState& state, ShadeCache& cache);

  void Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  void Line(const RasterVertex& a, const RasterVertex& b);

 private:
  struct Setup;
  void Cover(const Setup& setup, const std::int64_t (&x)[3], const std::int64_t (&y)[3]);
  void Span(const Setup& setup, int y, int xFirst, int xLast);
  void GenericSpan(const Setup& setup, int y, int xFirst, int xLast);
  const ShadeCache& TablesFor(D3DCOLOR diffuse, D3DCOLOR specular);
  void Plot(int x, int y, D3DCOLOR src);

  RenderTarget target_;
  PipelineState state_;
  bool onlyStage0Textured_;
  bool noTextures_;
  KernelSet kernels_;  // the inner loops, fixed for the whole draw
  ShadeCache& cache_;
};
