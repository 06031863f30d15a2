#pragma once
// libjpeg (tools/jpeg_encode) in the test pictures' terms: the encoder that
// makes the fixtures and the reference decoder our pixels are compared with.
#include <cstdint>
#include <string>
#include <vector>

#include "test_images.h"

// Component 1's sampling factors; chroma is always 1 x 1.
struct Sampling {
  const char* name;
  int h, v;
};
inline constexpr Sampling k444{"444", 1, 1};
inline constexpr Sampling k422{"422", 2, 1};
inline constexpr Sampling k420{"420", 2, 2};
inline constexpr Sampling k440{"440", 1, 2};

// Baseline JPEG of image at quality; optimizedTables makes libjpeg build
// Huffman tables for the image instead of the standard ones.
std::vector<uint8_t> EncodeWithLibjpeg(const RgbImage& image, int quality, Sampling sampling,
                                       bool optimizedTables = false);

// libjpeg's float inverse DCT without fancy upsampling: the decoding ours
// is closest to.
RgbImage DecodeWithLibjpegFloat(const std::vector<uint8_t>& jpeg);
