#pragma once
// DefineBitsJPEG2 and DefineBitsJPEG3: bitmap characters carried as JPEG
// streams, decoded at load time into packed RRGGBBAA pixels; DefineBitsJPEG3
// adds a zlib-compressed alpha plane.
#include <cstdint>

#include "swf/records.h"

struct stDefineBitsJPEG2 : stSWFBase {
  uint16_t CharacterID = 0;
  uint32_t* Pixels = nullptr;  // owned array of Width x Height
  int Width = 0;
  int Height = 0;
  stDefineBitsJPEG2() : stSWFBase(21) {}
  stDefineBitsJPEG2(const stDefineBitsJPEG2&) = delete;
  stDefineBitsJPEG2& operator=(const stDefineBitsJPEG2&) = delete;
  ~stDefineBitsJPEG2() override { delete[] Pixels; }
};

struct stDefineBitsJPEG3 : stSWFBase {
  uint16_t CharacterID = 0;
  uint32_t AlphaDataOffset = 0;
  uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  stDefineBitsJPEG3() : stSWFBase(35) {}
  stDefineBitsJPEG3(const stDefineBitsJPEG3&) = delete;
  stDefineBitsJPEG3& operator=(const stDefineBitsJPEG3&) = delete;
  ~stDefineBitsJPEG3() override { delete[] Pixels; }
};

const char* ReadDefineBitsJPEG2(const uint8_t* body, stDefineBitsJPEG2& record, int length);
const char* ReadDefineBitsJPEG3(const uint8_t* body, stDefineBitsJPEG3& record, int length);
