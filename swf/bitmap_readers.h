#pragma once
// Full mode's JPEG-family bitmap tags: JPEGTables, DefineBits (decoded with
// the movie's latest tables), and DefineBitsJPEG2, DefineBitsJPEG3 and
// DefineBitsJPEG4, whose data may also be PNG or GIF (swf/image_formats.h).
// All decode on the calling thread, into the record's own pixels.
#include <cstdint>
#include <vector>

#include "swf/bitmap_records.h"

namespace swf {

// The bytes kept as stored; never damaged.
void ReadJPEGTables(const uint8_t* body, int length, JPEGTables& record);

// The stream DefineBits decodes: the tables' data without its EOI, then
// the image's without its SOI; either may carry the FF D9 FF D8 prefix.
// Without tables (none in the movie, or empty) the image alone.
std::vector<uint8_t> JoinJPEGTables(const std::vector<uint8_t>& tables, const uint8_t* image,
                                    long long imageLength);

const char* ReadDefineBitsFull(const uint8_t* body, int length, DefineBits& record,
                               const JPEGTables* tables);
const char* ReadDefineBitsJPEG2Full(const uint8_t* body, int length, stDefineBitsJPEG2& record);
// The alpha plane (one zlib-compressed byte per pixel) applies to JPEG
// data only; PNG and GIF bring their own transparency. Without alpha data
// the image is opaque; bytes a damaged plane does not give stay opaque.
const char* ReadDefineBitsJPEG3Full(const uint8_t* body, int length, stDefineBitsJPEG3& record);
const char* ReadDefineBitsJPEG4Full(const uint8_t* body, int length, DefineBitsJPEG4& record);

}  // namespace swf
