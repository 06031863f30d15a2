// The full reader's bitmaps: lossless formats against known pixels,
// DefineBits with the movie's tables, DefineBitsJPEG4, and PNG, GIF and the
// JPEG kinds our decoder refuses inside the JPEG tags.
#include "swf/bitmap_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_encoders.h"
#include "jpeg/decoder.h"
#include "swf/container.h"
#include "swf/lossless.h"
#include "swf/writer_full.h"
#include "tools/jpeg_encode/jpeg_encode.h"

namespace {

Pixels PixelsOf(const BitmapRecord& r) {
  if (r.Pixels == nullptr) return {};
  return Pixels(r.Pixels, r.Pixels + static_cast<size_t>(r.Width) * r.Height);
}

const char* ReadLossless(const Bytes& body, swf::DefineBitsLossless& r, int length = -1) {
  return swf::ReadDefineBitsLosslessFull(body.data(),
                                         length < 0 ? static_cast<int>(body.size()) : length, r);
}

TEST(Lossless, EveryFormatDecodesToItsKnownPixels) {
  // Three pixels a row, so that 8-bit and 15-bit rows are padded.
  const Pixels opaque = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x102030FF, 0xFFFFFFFF, 0x000000FF};
  const Pixels premultiplied = {0x80000080, 0x00000000, 0x204060FF, 0x10101010, 0x40200080, 0xFFFFFFFF};
  struct Case {
    int tagCode;
    int format;
    const Pixels& in;
    Pixels expected;
  };
  const Case cases[] = {
      {20, swf::kLosslessColorMapped, opaque, opaque},
      // Five bits a channel, widened by repeating the top bits: 0x20 keeps
      // 00100 and reads back as 00100001.
      {20, swf::kLossless15Bit, opaque,
       {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x102131FF, 0xFFFFFFFF, 0x000000FF}},
      {20, swf::kLossless24Bit, opaque, opaque},
      {36, swf::kLosslessColorMapped, premultiplied, premultiplied},
      {36, swf::kLossless24Bit, premultiplied, premultiplied},
  };
  for (const Case& c : cases) {
    const Bytes body = WriteDefineBitsLossless(c.tagCode, 9, 3, 2, c.in, c.format);
    swf::DefineBitsLossless r(c.tagCode);
    ASSERT_EQ(ReadLossless(body, r), nullptr) << c.tagCode << "/" << c.format;
    EXPECT_EQ(r.CharacterID, 9);
    EXPECT_EQ(r.BitmapFormat, c.format);
    EXPECT_EQ(r.Width, 3);
    EXPECT_EQ(r.Height, 2);
    EXPECT_EQ(r.PixelsPremultiplied, c.tagCode == 36 ? 1 : 0);
    EXPECT_EQ(PixelsOf(r), c.expected) << c.tagCode << "/" << c.format;
  }
}

TEST(Lossless, ColourAboveItsAlphaIsLoweredToIt) {
  // Premultiplied data cannot hold a channel above its alpha; such a
  // channel is lowered to the alpha, in the table and in ARGB words alike.
  for (int format : {swf::kLosslessColorMapped, swf::kLossless24Bit}) {
    const Bytes body = WriteDefineBitsLossless(36, 1, 2, 1, {0xFF408080, 0x10203000}, format);
    swf::DefineBitsLossless r(36);
    ASSERT_EQ(ReadLossless(body, r), nullptr);
    EXPECT_EQ(PixelsOf(r), (Pixels{0x80408080, 0x00000000})) << format;
  }
}

TEST(Lossless, DamageAndClaimsTheDataCannotFill) {
  const Bytes good = WriteDefineBitsLossless(36, 1, 40, 30, TestPicture(40, 30), swf::kLossless24Bit);
  // Every prefix reads without harm. One that cuts the stream keeps the
  // pixels that inflated, unless so little is left that it cannot hold
  // them; one that cuts only the checksum after the data has them all.
  for (size_t len = 0; len + 8 < good.size(); ++len) {
    const Bytes prefix(good.begin(), good.begin() + static_cast<long>(len));
    swf::DefineBitsLossless r(36);
    const char* damage = ReadLossless(prefix, r);
    ASSERT_NE(damage, nullptr) << len;
    if (len > 7 && std::string(damage) != "image larger than its data can fill") {
      EXPECT_STREQ(damage, "the bitmap data is cut short or damaged") << len;
      EXPECT_NE(r.Pixels, nullptr);
    }
  }
  struct Case {
    const char* name;
    Bytes body;
    const char* damage;
  };
  const Case cases[] = {
      {"65535 x 65535", {1, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C, 0x03, 0x00}, "image larger than the limit"},
      {"4000 x 4000 from a few bytes", {1, 0, 5, 0xA0, 0x0F, 0xA0, 0x0F, 0x78, 0x9C, 0x03, 0x00},
       "image larger than its data can fill"},
      {"15-bit pixels in DefineBitsLossless2", {1, 0, 4, 1, 0, 1, 0}, "unknown BitmapFormat"},
      {"format 6", {1, 0, 6, 1, 0, 1, 0}, "unknown BitmapFormat"},
      {"cut inside the size", {1, 0, 5, 1, 0}, "body ends inside the bitmap size"},
      {"no zlib data", {1, 0, 5, 1, 0, 1, 0}, "the bitmap data is cut short or damaged"},
  };
  for (const Case& c : cases) {
    swf::DefineBitsLossless r(36);
    EXPECT_STREQ(ReadLossless(c.body, r), c.damage) << c.name;
  }
}

// A baseline JPEG split as DefineBits stores it: the tables (DQT, DHT)
// between their own SOI and EOI, the image (everything else) after its SOI.
void SplitTables(const Bytes& jpeg, Bytes& tables, Bytes& image) {
  tables = {0xFF, 0xD8};
  image = {0xFF, 0xD8};
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
    const size_t length = 2 + ((jpeg[pos + 2] << 8) | jpeg[pos + 3]);
    Bytes& to = jpeg[pos + 1] == 0xDB || jpeg[pos + 1] == 0xC4 ? tables : image;
    to.insert(to.end(), jpeg.begin() + static_cast<long>(pos), jpeg.begin() + static_cast<long>(pos + length));
    pos += length;
  }
  tables.insert(tables.end(), {0xFF, 0xD9});
  image.insert(image.end(), jpeg.begin() + static_cast<long>(pos), jpeg.end());
}

std::vector<uint8_t> Rgb(const Pixels& p) {
  std::vector<uint8_t> rgb;
  for (uint32_t v : p) {
    for (int shift : {24, 16, 8}) rgb.push_back(static_cast<uint8_t>(v >> shift));
  }
  return rgb;
}

Pixels Decoded(const Bytes& jpeg) {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  if (!DecodeJPEGToRGBA(jpeg.data(), static_cast<int>(jpeg.size()), &pixels, &w, &h)) return {};
  Pixels out(pixels, pixels + static_cast<size_t>(w) * h);
  delete[] pixels;
  return out;
}

TEST(DefineBits, DecodesWithTheMovieTablesWhateverPrefixesTheyCarry) {
  const Bytes jpeg = EncodeJPEG(Rgb(TestPicture(24, 16)), 24, 16, 80);
  const Pixels expected = Decoded(jpeg);
  ASSERT_FALSE(expected.empty());
  Bytes tables, image;
  SplitTables(jpeg, tables, image);
  const Bytes prefix = {0xFF, 0xD9, 0xFF, 0xD8};
  auto with = [&](const Bytes& p, const Bytes& data) {
    Bytes b = p;
    b.insert(b.end(), data.begin(), data.end());
    return b;
  };
  struct Case {
    const char* name;
    Bytes tables;
    Bytes image;
  };
  const Case cases[] = {
      {"split", tables, image},
      {"tables with the prefix", with(prefix, tables), image},
      {"image with the prefix", tables, with(prefix, image)},
      {"empty tables, whole image", {}, jpeg},
  };
  for (const Case& c : cases) {
    MovieWriter m;
    m.Tags.Tag(8, WriteJPEGTables(c.tables)).Tag(6, WriteDefineBits(4, c.image)).End();
    const Bytes file = m.Finish();
    stSWFHeader h;
    stLoadReport report;
    ASSERT_EQ(ReadSWFMemory(file.data(), file.size(), h, &report, nullptr, ReadMode::Full), 0);
    EXPECT_FALSE(report.Damaged) << c.name << ": " << report.What;
    const auto* bits = dynamic_cast<const swf::DefineBits*>(h.Tags->Next->Record);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->CharacterID, 4);
    EXPECT_EQ(PixelsOf(*bits), expected) << c.name;
    EXPECT_EQ(static_cast<const swf::JPEGTables*>(h.Tags->Record)->JPEGData, c.tables);
  }
}

TEST(DefineBitsJPEG4, AlphaPlaneAndDeblockParam) {
  const Bytes jpeg = EncodeJPEG(Rgb(TestPicture(8, 8)), 8, 8, 90);
  Bytes alpha(64);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i * 4);
  const Bytes body = WriteDefineBitsJPEG4(3, jpeg, alpha, 0.5f);
  swf::DefineBitsJPEG4 r;
  ASSERT_EQ(swf::ReadDefineBitsJPEG4Full(body.data(), static_cast<int>(body.size()), r), nullptr);
  EXPECT_EQ(r.CharacterID, 3);
  EXPECT_FLOAT_EQ(r.DeblockParam, 0.5f);
  EXPECT_EQ(r.AlphaDataOffset, jpeg.size());
  const Pixels colours = Decoded(jpeg);
  ASSERT_EQ(PixelsOf(r).size(), 64u);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(r.Pixels[i], (colours[i] & ~0xFFu) | alpha[i]) << i;
  }
  // The alpha plane cut short: what inflated applies, the rest is opaque.
  for (size_t len = 0; len + 4 < body.size(); ++len) {
    const Bytes prefix(body.begin(), body.begin() + static_cast<long>(len));
    swf::DefineBitsJPEG4 cut;
    const char* damage = swf::ReadDefineBitsJPEG4Full(prefix.data(), static_cast<int>(len), cut);
    // Without any alpha data the image is opaque, and whole.
    if (len == 8 + jpeg.size()) {
      EXPECT_EQ(damage, nullptr);
    } else {
      EXPECT_NE(damage, nullptr) << len;
    }
    if (len > 8 + jpeg.size()) {
      EXPECT_STREQ(damage, "the alpha data is cut short or damaged");
      for (size_t i = 0; i < 64; ++i) {
        const uint32_t a = cut.Pixels[i] & 0xFF;
        EXPECT_TRUE(a == alpha[i] || a == 0xFF) << len << " " << i;
      }
    }
  }
}

TEST(ImageFormats, PNGAndGIFInsideTheJPEGTags) {
  const Pixels picture = TestPicture(13, 7);
  const Bytes png = EncodePNG(picture, 13, 7);
  // A GIF screen of 6 x 5 with a 4 x 3 image at (1, 2): index 2 is
  // transparent, and what the image does not cover stays transparent.
  const std::vector<uint32_t> palette = {0xFF000000, 0x00FF0000, 0x12345600, 0xFFFFFF00};
  const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 3, 3};
  Pixels gifExpected(30, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int i = indices[static_cast<size_t>(y * 4 + x)];
      if (i != 2) gifExpected[static_cast<size_t>((y + 2) * 6 + x + 1)] = palette[static_cast<size_t>(i)] | 0xFF;
    }
  }
  const Bytes alpha = Bytes(13 * 7, 0);  // would make the picture invisible
  struct Case {
    const char* name;
    int tagCode;
    Bytes body;
    int width;
    Pixels expected;
  };
  const Case cases[] = {
      {"PNG in DefineBitsJPEG2", 21, WriteDefineBitsJPEG2(1, png, false), 13, picture},
      {"PNG in DefineBitsJPEG3: the alpha plane is not used", 35, WriteDefineBitsJPEG3(1, png, alpha), 13, picture},
      {"PNG in DefineBitsJPEG4", 90, WriteDefineBitsJPEG4(1, png, alpha), 13, picture},
      {"GIF in DefineBitsJPEG2", 21,
       WriteDefineBitsJPEG2(1, EncodeGIF(6, 5, 1, 2, 4, 3, indices, palette, 2, false), false), 6, gifExpected},
      {"interlaced GIF in DefineBitsJPEG3", 35,
       WriteDefineBitsJPEG3(1, EncodeGIF(6, 5, 1, 2, 4, 3, indices, palette, 2, true), Bytes(30, 0)), 6,
       gifExpected},
  };
  for (const Case& c : cases) {
    MovieWriter m;
    m.Tags.Tag(c.tagCode, c.body).End();
    const Bytes file = m.Finish();
    for (ReadMode mode : {ReadMode::Full, ReadMode::Classic}) {
      stSWFHeader h;
      stLoadReport report;
      ASSERT_EQ(ReadSWFMemory(file.data(), file.size(), h, &report, nullptr, mode), 0);
      const auto* bitmap = dynamic_cast<const BitmapRecord*>(h.Tags->Record);
      if (mode == ReadMode::Classic) {
        // Classic mode decodes JPEG alone, as it always has.
        if (bitmap != nullptr) {
          EXPECT_EQ(bitmap->Pixels, nullptr) << c.name;
        }
        continue;
      }
      EXPECT_FALSE(report.Damaged) << c.name << ": " << report.What;
      ASSERT_NE(bitmap, nullptr) << c.name;
      EXPECT_EQ(bitmap->Width, c.width) << c.name;
      EXPECT_EQ(bitmap->PixelsPremultiplied, 0);
      EXPECT_EQ(PixelsOf(*bitmap), c.expected) << c.name;
    }
  }
}

TEST(ImageFormats, JPEGKindsOurDecoderRefusesDecodeWithLibjpegTurbo) {
  const Pixels picture = TestPicture(40, 24);
  for (bool greyscale : {false, true}) {
    const Bytes jpeg = EncodeLibjpeg(picture, 40, 24, !greyscale, greyscale);
    ASSERT_TRUE(Decoded(jpeg).empty()) << "our decoder takes baseline YCbCr only";
    const Bytes body = WriteDefineBitsJPEG2(1, jpeg);
    stDefineBitsJPEG2 r;
    ASSERT_EQ(swf::ReadDefineBitsJPEG2Full(body.data(), static_cast<int>(body.size()), r), nullptr);
    ASSERT_EQ(r.Width, 40);
    ASSERT_EQ(r.Height, 24);
    for (size_t i = 0; i < picture.size(); ++i) {
      for (int shift : {24, 16, 8}) {
        const int want = greyscale ? static_cast<int>((picture[i] >> 16) & 0xFF)
                                   : static_cast<int>((picture[i] >> shift) & 0xFF);
        const int got = static_cast<int>((r.Pixels[i] >> shift) & 0xFF);
        EXPECT_NEAR(got, want, 12) << i << " " << shift;
      }
      EXPECT_EQ(r.Pixels[i] & 0xFF, 0xFFu);
    }
  }
}

TEST(ImageFormats, BrokenAndOverclaimingImagesAreDamage) {
  const Bytes png = EncodePNG(TestPicture(8, 8), 8, 8);
  Bytes bigPNG = png;
  // IHDR's width and height (big-endian at 16 and 20): 10000 x 10000.
  for (int at : {16, 20}) {
    bigPNG[static_cast<size_t>(at)] = 0;
    bigPNG[static_cast<size_t>(at) + 1] = 0;
    bigPNG[static_cast<size_t>(at) + 2] = 0x27;
    bigPNG[static_cast<size_t>(at) + 3] = 0x10;
  }
  const Bytes gif = EncodeGIF(4, 4, 0, 0, 4, 4, Bytes(16, 1), {0, 0xFFFFFF00}, -1, false);
  Bytes bigGIF = gif;
  bigGIF[6] = bigGIF[7] = bigGIF[8] = bigGIF[9] = 0xFF;  // a 65535 x 65535 screen
  const Bytes progressive = EncodeLibjpeg(TestPicture(64, 64), 64, 64, true, false);
  struct Case {
    const char* name;
    Bytes image;
    const char* damage;
  };
  const Case cases[] = {
      {"PNG cut short", Bytes(png.begin(), png.end() - 20), "the PNG data does not decode"},
      {"PNG claiming 10000 x 10000", bigPNG, "image larger than its data can fill"},
      {"GIF cut short", Bytes(gif.begin(), gif.end() - 6), "the GIF data is cut short or damaged"},
      {"GIF of a 65535 x 65535 screen", bigGIF, "image larger than the limit"},
      {"progressive JPEG cut short",
       Bytes(progressive.begin(), progressive.begin() + static_cast<long>(progressive.size() * 3 / 4)),
       "the JPEG data is damaged"},
      {"not an image", {1, 2, 3, 4, 5}, "the JPEG data does not decode"},
  };
  for (const Case& c : cases) {
    const Bytes body = WriteDefineBitsJPEG2(1, c.image, false);
    stDefineBitsJPEG2 r;
    EXPECT_STREQ(swf::ReadDefineBitsJPEG2Full(body.data(), static_cast<int>(body.size()), r), c.damage)
        << c.name;
    // Every prefix reads without harm.
    for (size_t len = 0; len < body.size(); len += 7) {
      const Bytes prefix(body.begin(), body.begin() + static_cast<long>(len));
      stDefineBitsJPEG2 cut;
      swf::ReadDefineBitsJPEG2Full(prefix.data(), static_cast<int>(len), cut);
    }
  }
}

}  // namespace
