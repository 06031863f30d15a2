#pragma once
// libjpeg for the generators, tests and benchmarks (the viewer itself never
// links it): encoding RGB pictures as baseline JPEG, decoding with libjpeg
// as the reference, and the seeded random source their pictures are drawn
// from.
#include <cstdint>
#include <vector>

// `rgb` holds width x height pixels of 3 bytes, rows top to bottom. The luma
// sampling factors are h x v (1x1 for 4:4:4, 2x2 for 4:2:0); chroma is 1x1.
// optimizedTables makes libjpeg build Huffman tables for the image instead
// of using the standard ones.
std::vector<uint8_t> EncodeJPEG(const std::vector<uint8_t>& rgb, int width, int height,
                                int quality, int h = 2, int v = 2, bool optimizedTables = false);

// libjpeg's own decoding (integer inverse DCT, fancy upsampling), or its
// float inverse DCT without fancy upsampling: the decoding ours is closest
// to.
enum class LibjpegMode { Default, FloatNoFancy };

// Decodes into `rgb` (3 bytes a pixel, rows top to bottom) and, when asked,
// the image's size. False when libjpeg cannot read the stream.
bool DecodeWithLibjpeg(const std::vector<uint8_t>& jpeg, LibjpegMode mode,
                       std::vector<uint8_t>& rgb, int* width = nullptr, int* height = nullptr);

// xorshift32 from a seed: the same numbers on every machine, so that every
// generated picture is the same everywhere. The seed must not be 0.
struct SeededRandom {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};
