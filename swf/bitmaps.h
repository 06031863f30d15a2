#pragma once
// DefineBitsJPEG2 and DefineBitsJPEG3: bitmap characters carried as JPEG
// streams, decoded at load time into packed RRGGBBAA pixels; DefineBitsJPEG3
// adds a zlib-compressed alpha plane.
#include <cstdint>
#include <vector>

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

// Read the tag and decode its image. With ctx.Pending set, the decoding is
// left in that list instead (the body must then stay alive until
// DecodePendingBitmaps has run).
const char* ReadDefineBitsJPEG2(const uint8_t* body, stDefineBitsJPEG2& record, int length,
                                stReadContext* ctx = nullptr);
const char* ReadDefineBitsJPEG3(const uint8_t* body, stDefineBitsJPEG3& record, int length,
                                stReadContext* ctx = nullptr);

// Why the image of a JPEG stream is not decoded at all, or none when it may
// be: its frame is over the decoder's size limits, or it claims more pixels
// than its bytes can fill (kMaxJPEGPixelsPerByte). The tag is then read
// with an empty image and this as its damage.
const char* RefuseJPEGClaim(const uint8_t* jpeg, long long length);

// A bitmap whose JPEG stream (and alpha plane) waits to be decoded.
struct stPendingBitmap {
  stSWFBase* Record;  // a stDefineBitsJPEG2 or stDefineBitsJPEG3
  const uint8_t* Jpeg;
  long long JpegLength;
  const uint8_t* Alpha;  // DefineBitsJPEG3 only
  long long AlphaLength;
};

// Decodes the waiting bitmaps, each into its own record, spread over up to
// `threads` threads (0: one per core). Every record gets exactly the pixels
// that decoding it alone would give, whatever the number of threads.
void DecodePendingBitmaps(std::vector<stPendingBitmap>& pending, int threads = 0);

// Threads for loading; 0 (the default) means one per core. The
// SWFVIEW_THREADS environment variable sets it for a whole run.
void SetLoadThreads(int threads);
int LoadThreads();
