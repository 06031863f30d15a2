#include "swf/bitmap_readers.h"

#include <memory>
#include <new>

#include "jpeg/trace.h"
#include "swf/byte_cursor.h"
#include "swf/image_formats.h"
#include "swf/lossless.h"

namespace swf {

namespace {

// The FF D9 FF D8 that some movies put in front of their JPEG data (an
// empty image, then the real SOI) is skipped.
void SkipErrorHeader(const uint8_t*& data, long long& length) {
  if (length >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8) {
    data += 4;
    length -= 4;
  }
}

// Inflates the alpha plane over the decoded pixels' alpha bytes.
const char* ApplyAlphaPlane(BitmapRecord& record, const uint8_t* alpha, long long alphaLength) {
  if (record.Pixels == nullptr || alphaLength <= 0) return nullptr;
  const long long count = static_cast<long long>(record.Width) * record.Height;
  std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[static_cast<size_t>(count)]);
  if (!plane) return "no memory for the alpha plane";
  std::fill(plane.get(), plane.get() + count, uint8_t{0xFF});
  bool complete = false;
  InflateInto(alpha, alphaLength, plane.get(), count, complete);
  for (long long i = 0; i < count; ++i) record.Pixels[i] = (record.Pixels[i] & ~0xFFu) | plane[i];
  return complete ? nullptr : "the alpha data is cut short or damaged";
}

// JPEG3 and JPEG4 after their own fields: the image and its alpha plane.
const char* ReadImageAndAlpha(ByteCursor& c, uint32_t alphaDataOffset, BitmapRecord& record) {
  const char* damage = nullptr;
  long long imageLength = alphaDataOffset;
  if (imageLength > c.Left()) {
    imageLength = c.Left();
    damage = "AlphaDataOffset runs past the body";
  }
  const uint8_t* image = c.pos;
  const uint8_t* alpha = c.pos + imageLength;
  const long long alphaLength = c.Left() - imageLength;
  SkipErrorHeader(image, imageLength);
  ImageFormat format = ImageFormat::JPEG;
  const char* decoded = DecodeImage(image, imageLength, record, &format);
  if (damage == nullptr) damage = decoded;
  if (format == ImageFormat::JPEG) {
    const char* alphaDamage = ApplyAlphaPlane(record, alpha, alphaLength);
    if (damage == nullptr) damage = alphaDamage;
  }
  return damage;
}

}  // namespace

void ReadJPEGTables(const uint8_t* body, int length, JPEGTables& record) {
  record.JPEGData.assign(body, body + length);
  dprintf("\tJPEGTables: %d bytes\n", length);
}

std::vector<uint8_t> JoinJPEGTables(const std::vector<uint8_t>& tablesData, const uint8_t* image,
                                    long long imageLength) {
  const uint8_t* tables = tablesData.data();
  long long tablesLength = static_cast<long long>(tablesData.size());
  SkipErrorHeader(tables, tablesLength);
  SkipErrorHeader(image, imageLength);
  std::vector<uint8_t> out;
  const bool haveTables = tablesLength >= 2 && tables[0] == 0xFF && tables[1] == 0xD8;
  if (haveTables) {
    if (tablesLength >= 4 && tables[tablesLength - 2] == 0xFF && tables[tablesLength - 1] == 0xD9) {
      tablesLength -= 2;
    }
    if (imageLength >= 2 && image[0] == 0xFF && image[1] == 0xD8) {
      image += 2;
      imageLength -= 2;
    }
    out.assign(tables, tables + tablesLength);
  }
  out.insert(out.end(), image, image + imageLength);
  return out;
}

const char* ReadDefineBitsFull(const uint8_t* body, int length, DefineBits& record,
                               const JPEGTables* tables) {
  ByteCursor c{body, body + length};
  record.CharacterID = c.U16();
  if (!c.ok) return "body ends inside CharacterID";
  dprintf("\tDefineBits : CharacterID: %d\n", record.CharacterID);
  static const std::vector<uint8_t> kNoTables;
  const std::vector<uint8_t> stream =
      JoinJPEGTables(tables != nullptr ? tables->JPEGData : kNoTables, c.pos, c.Left());
  return DecodeJPEGFull(stream.data(), static_cast<long long>(stream.size()), record);
}

const char* ReadDefineBitsJPEG2Full(const uint8_t* body, int length, stDefineBitsJPEG2& record) {
  ByteCursor c{body, body + length};
  record.CharacterID = c.U16();
  if (!c.ok) return "body ends inside CharacterID";
  dprintf("\tDefineBitsJPEG2 : CharacterID: %d\n", record.CharacterID);
  const uint8_t* image = c.pos;
  long long imageLength = c.Left();
  SkipErrorHeader(image, imageLength);
  return DecodeImage(image, imageLength, record);
}

const char* ReadDefineBitsJPEG3Full(const uint8_t* body, int length, stDefineBitsJPEG3& record) {
  ByteCursor c{body, body + length};
  record.CharacterID = c.U16();
  if (!c.ok) return "body ends inside CharacterID";
  record.AlphaDataOffset = c.U32();
  if (!c.ok) return "body ends inside AlphaDataOffset";
  dprintf("\tDefineBitsJPEG3 : CharacterID: %d\n", record.CharacterID);
  return ReadImageAndAlpha(c, record.AlphaDataOffset, record);
}

const char* ReadDefineBitsJPEG4Full(const uint8_t* body, int length, DefineBitsJPEG4& record) {
  ByteCursor c{body, body + length};
  record.CharacterID = c.U16();
  if (!c.ok) return "body ends inside CharacterID";
  record.AlphaDataOffset = c.U32();
  if (!c.ok) return "body ends inside AlphaDataOffset";
  record.DeblockParam = static_cast<float>(c.U16()) / 256.0f;
  if (!c.ok) return "body ends inside DeblockParam";
  dprintf("\tDefineBitsJPEG4 : CharacterID: %d\n", record.CharacterID);
  return ReadImageAndAlpha(c, record.AlphaDataOffset, record);
}

}  // namespace swf
