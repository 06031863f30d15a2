#pragma once
// Procedural test pictures and the fixtures made from them with libjpeg.
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGB, rows top to bottom

  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

enum class Content { Gradient, Noise, Edges, Photo };
std::string ContentName(Content content);

// Deterministic pictures: smooth gradients, full-range noise, hard edges
// and thin lines, and a "photographic" mix of smooth shapes, texture and
// grain.
RgbImage MakeImage(Content content, int width, int height);
