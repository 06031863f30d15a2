#pragma once
// The loaded movie as one JSON document: header, tags and every record's
// fields under their format names. --dump-json prints it; --dump renders
// the same tree as indented text.
#include <nlohmann/json.hpp>

#include "swf/container.h"

nlohmann::ordered_json MovieToJson(const stSWFHeader& movie);

// The crc32 of the pixels written as 4 bytes each, red, green, blue, alpha,
// in pixel order; 0 for no pixels.
unsigned long PixelsCRC32(const uint32_t* pixels, int width, int height);
