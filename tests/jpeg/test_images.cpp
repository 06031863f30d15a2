/*
 * Generates RGB test images from formulas and seeded random numbers, so the same content and size
 * give the same pixels on each call. MakeImage visits the pixels row by row and computes each from
 * its position, from a per-image random sequence or, for Photo, from three ValueNoise fields of
 * different scale as well. ContentName gives the text for a content kind.
 */
#include "test_images.h"

#include <cmath>

#include "tools/jpeg_encode/jpeg_encode.h"

namespace {

// Limits before the cast, because converting a double outside the target's range is undefined.
// Fractions are cut, not rounded.
uint8_t Clamp(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Smooth random field in 0..1: bilinear interpolation of a random lattice.
class ValueNoise {
 public:
  ValueNoise(int cell, uint32_t seed) : cell_(cell) {
    SeededRandom random{seed};
    for (double& v : lattice_) v = (random.Next() & 0xFFFF) / 65535.0;
  }
  // Needs coordinates of 0 or more, since the casts cut toward zero. With a cell of 9, x = 12 lies
  // a third of the way from node 1 to node 2.
  double At(int x, int y) const {
    const double fx = static_cast<double>(x) / cell_, fy = static_cast<double>(y) / cell_;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = fx - x0, ty = fy - y0;
    const double a = Node(x0, y0) + (Node(x0 + 1, y0) - Node(x0, y0)) * tx;
    const double b = Node(x0, y0 + 1) + (Node(x0 + 1, y0 + 1) - Node(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
  }

 private:
  // The mask wraps the lattice every 64 nodes, which keeps the index in bounds and the field
  // smooth across the seam. A cell of 3 repeats after 192 pixels.
  double Node(int x, int y) const { return lattice_[(x & 63) * 64 + (y & 63)]; }
  int cell_;
  double lattice_[64 * 64];
};

}  // namespace

std::string ContentName(Content content) {
  switch (content) {
    case Content::Gradient: return "Gradient";
    case Content::Noise: return "Noise";
    case Content::Edges: return "Edges";
    case Content::Photo: return "Photo";
  }
  return "?";
}

RgbImage MakeImage(Content content, int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  // The seed depends on the size but not on the content, so the pixel order of the draws is part
  // of the result.
  SeededRandom random{0x9E3779B9u ^ static_cast<uint32_t>(width * 7919 + height)};
  const ValueNoise coarse(37, 1), medium(9, 2), fine(3, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
      switch (content) {
        case Content::Gradient:
          // A one-pixel side divides by 1 instead of 0; otherwise the last column reaches exactly
          // 255.
          p[0] = Clamp(255.0 * x / (width > 1 ? width - 1 : 1));
          p[1] = Clamp(255.0 * y / (height > 1 ? height - 1 : 1));
          p[2] = Clamp(128 + 127 * std::sin((x + 2 * y) / 23.0));
          break;
        case Content::Noise: {
          const uint32_t r = random.Next();
          p[0] = static_cast<uint8_t>(r);
          p[1] = static_cast<uint8_t>(r >> 8);
          p[2] = static_cast<uint8_t>(r >> 16);
          break;
        }
        case Content::Edges: {
          // The periods 3, 7, 11, 13 and 17 share no factor with 8, so edges fall at varying
          // places within the 8 x 8 blocks.
          const bool checker = ((x / 3) + (y / 3)) % 2 == 0;
          const bool band = (x / 11) % 3 == 0;
          const bool line = x % 17 == 0 || y % 13 == 0;
          p[0] = line ? 255 : checker ? 0 : 200;
          p[1] = band ? 255 : checker ? 40 : 0;
          p[2] = line ? 0 : (y / 7) % 2 ? 255 : 10;
          break;
        }
        case Content::Photo: {
          const double sky = 1.0 - static_cast<double>(y) / height;
          const double shape = coarse.At(x, y);
          const double texture = medium.At(x, y) * 0.6 + fine.At(x, y) * 0.4;
          // Grain runs from -8 to 8. The cast comes before the subtraction, which in unsigned
          // arithmetic would wrap.
          const double grain = static_cast<int>(random.Next() % 17) - 8;
          const double light = 60 + 150 * shape + 40 * texture * shape + grain;
          p[0] = Clamp(light * (0.7 + 0.5 * sky) + 20 * texture);
          p[1] = Clamp(light * (0.8 + 0.2 * shape) - 10 * sky);
          p[2] = Clamp(light * (0.5 + 0.8 * sky) + grain);
          break;
        }
      }
    }
  }
  return image;
}
