#pragma once
// The pictures the benchmark decodes: a large photograph from the MATE
// backgrounds (or a generated stand-in), encoded with libjpeg.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/jpeg_encode/jpeg_encode.h"

struct BenchImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// Loads a .jpg (with libjpeg) or .png (with libpng) as RGB; an empty image
// when the file is missing or unreadable.
BenchImage LoadPhoto(const std::string& path);

// A generated picture with the character of a photograph: smooth shading,
// texture at several scales, edges and sensor grain.
BenchImage MakePhotoLikeImage(int width, int height);

// Baseline JPEG; chroma420 selects 2 x 2 luma sampling, else 4:4:4.
std::vector<uint8_t> EncodeJPEG(const BenchImage& image, int quality, bool chroma420);
