#include "swf/bitmaps.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "jpeg/decoder.h"
#include "jpeg/trace.h"

namespace {

// The JPEG data of both tags may or may not begin with FF D9 FF D8 (an
// empty image, then the real SOI) in front of its SOI; real movies carry it
// either way. When it is there, those four bytes are skipped.
void SkipErrorHeader(const uint8_t*& jpeg, long long& length) {
  if (length >= 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD9 && jpeg[2] == 0xFF && jpeg[3] == 0xD8) {
    jpeg += 4;
    length -= 4;
  }
}

struct RgbBuffer {
  unsigned char* data = nullptr;
  ~RgbBuffer() { delete[] data; }
};

// Decodes the JPEG stream and packs its pixels as RRGGBBAA with the alpha
// that `alphaOf(i)` gives for pixel i. A stream that does not decode, or
// pixels that cannot be allocated, leave the image empty.
template <typename Record, typename AlphaOf>
void DecodeInto(Record& record, const uint8_t* jpeg, long long length, AlphaOf alphaOf) {
  RgbBuffer rgb;
  int width = 0;
  int height = 0;
  const int streamLength = static_cast<int>(std::min<long long>(length, INT32_MAX));
  DecodeJPEG(jpeg, streamLength, &rgb.data, &width, &height);
  if (rgb.data == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  uint32_t* pixels = new (std::nothrow) uint32_t[count];
  if (pixels == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgb.data + i * 3;
    pixels[i] = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                (static_cast<uint32_t>(p[2]) << 8) | alphaOf(i);
  }
  record.Pixels = pixels;
  record.Width = width;
  record.Height = height;
}

}  // namespace

const char* ReadDefineBitsJPEG2(const uint8_t* body, stDefineBitsJPEG2& record, int length) {
  if (length < 2) return "body ends inside CharacterID";
  record.CharacterID = ReadU16(body);
  dprintf("\tstDefineBitsJPEG2 : CharacterID: %d\n", record.CharacterID);
  const uint8_t* jpeg = body + 2;
  long long jpegLength = length - 2;
  SkipErrorHeader(jpeg, jpegLength);
  DecodeInto(record, jpeg, jpegLength, [](size_t) { return 0xFFu; });
  return nullptr;
}

const char* ReadDefineBitsJPEG3(const uint8_t* body, stDefineBitsJPEG3& record, int length) {
  if (length < 2) return "body ends inside CharacterID";
  record.CharacterID = ReadU16(body);
  dprintf("\tstDefineBitsJPEG3 : CharacterID: %d\n", record.CharacterID);
  if (length < 6) return "body ends inside AlphaDataOffset";
  record.AlphaDataOffset = ReadU32(body + 2);
  const char* damage = nullptr;
  // The JPEG part is cut to the body; whatever follows it is the alpha plane.
  long long jpegLength = record.AlphaDataOffset;
  if (jpegLength > length - 6) {
    jpegLength = length - 6;
    damage = "AlphaDataOffset runs past the body";
  }
  const uint8_t* alphaData = body + 6 + jpegLength;
  const long long alphaLength = length - 6 - jpegLength;
  const uint8_t* jpeg = body + 6;
  SkipErrorHeader(jpeg, jpegLength);

  // Decode first so the alpha buffer can be sized by the image: every pixel
  // gets its own alpha byte, and never less than 500,000 bytes are offered
  // to the inflation.
  DecodeInto(record, jpeg, jpegLength, [](size_t) { return 0u; });
  const size_t pixels = static_cast<size_t>(record.Width) * static_cast<size_t>(record.Height);
  std::vector<uint8_t> alpha;
  try {
    alpha.assign(std::max<size_t>(pixels, 500000), 0);
  } catch (const std::bad_alloc&) {
    return "alpha plane too large";
  }
  uLongf alphaSize = static_cast<uLongf>(alpha.size());
  const int rc = uncompress(alpha.data(), &alphaSize, alphaData, static_cast<uLong>(alphaLength));
  if (rc != Z_OK) {
    // Alpha bytes that the inflation did not write stay 0.
    dprintf("Error decompressing JPEG3 Alpha - zlib error: %d", rc);
  }
  for (size_t i = 0; i < pixels; ++i) record.Pixels[i] = (record.Pixels[i] & 0xFFFFFF00u) | alpha[i];
  return damage;
}
