#pragma once
// Encodes RGB pictures as baseline JPEG with libjpeg.
#include <cstdint>
#include <vector>

// `rgb` holds width x height pixels of 3 bytes, rows top to bottom. The luma
// sampling factors are h x v (1x1 for 4:4:4, 2x2 for 4:2:0); chroma is 1x1.
// optimizedTables makes libjpeg build Huffman tables for the image instead
// of using the standard ones.
std::vector<uint8_t> EncodeJPEG(const std::vector<uint8_t>& rgb, int width, int height,
                                int quality, int h = 2, int v = 2, bool optimizedTables = false);
