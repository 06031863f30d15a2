// Damaged and hostile streams: the decoder must not crash, hang or read
// outside the input (run these under AddressSanitizer), and the fast path
// must give exactly the plain procedure's result for every one of them, with
// either kernels and into either pixel layout.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "libjpeg_codec.h"
#include "stream_builder.h"
#include "test_images.h"

using namespace jpegtest;

namespace {

void ExpectPathsAgree(const Bytes& stream, const std::string& what) {
  const char* disagreeing = FirstDisagreeingPath(stream);
  ASSERT_EQ(disagreeing, nullptr) << what << ": the " << disagreeing << " path differs";
}

struct SmallImage {
  const char* name;
  friend void PrintTo(const SmallImage& c, std::ostream* os) { *os << c.name; }
  Sampling sampling;
  bool optimizedTables;
};

class JpegDamaged : public testing::TestWithParam<SmallImage> {
 protected:
  Bytes Original() const {
    return EncodeWithLibjpeg(MakeImage(Content::Photo, 37, 21), 80, GetParam().sampling,
                             GetParam().optimizedTables);
  }
};

TEST_P(JpegDamaged, TruncatedAtEveryLength) {
  const Bytes original = Original();
  for (size_t length = 0; length <= original.size(); ++length)
    ExpectPathsAgree(Bytes(original.begin(), original.begin() + length),
                     "length " + std::to_string(length));
}

TEST_P(JpegDamaged, OneBitFlippedAtEveryByte) {
  const Bytes original = Original();
  for (size_t i = 0; i < original.size(); ++i) {
    Bytes damaged = original;
    damaged[i] ^= static_cast<uint8_t>(1 << (i * 3 % 8));
    ExpectPathsAgree(damaged, "byte " + std::to_string(i));
  }
}

TEST_P(JpegDamaged, EverySegmentLengthWrong) {
  const Bytes original = Original();
  // Segment length fields up to the scan: after each marker but SOI.
  std::vector<size_t> lengthFields;
  for (size_t i = 2; i + 3 < original.size();) {
    if (original[i] != 0xFF) break;
    lengthFields.push_back(i + 2);
    const unsigned marker = original[i + 1];
    if (marker == 0xDA) break;
    i += 2 + (original[i + 2] << 8 | original[i + 3]);
  }
  ASSERT_GE(lengthFields.size(), 4u);
  for (size_t field : lengthFields) {
    const unsigned length = original[field] << 8 | original[field + 1];
    for (unsigned wrong : {0u, 1u, 2u, 3u, 17u, length - 1, length + 1, length + 64, 0xFFFFu}) {
      Bytes damaged = original;
      damaged[field] = static_cast<uint8_t>(wrong >> 8);
      damaged[field + 1] = static_cast<uint8_t>(wrong);
      ExpectPathsAgree(damaged, "field " + std::to_string(field) + " = " + std::to_string(wrong));
    }
  }
}

TEST_P(JpegDamaged, EntropyCodedDataReplacedByNoise) {
  const Bytes original = Original();
  size_t scanData = 0;
  for (size_t i = 2; i + 3 < original.size();) {
    const size_t next = i + 2 + (original[i + 2] << 8 | original[i + 3]);
    if (original[i + 1] == 0xDA) {
      scanData = next;
      break;
    }
    i = next;
  }
  ASSERT_GT(scanData, 0u);
  std::mt19937 random(11);
  for (int trial = 0; trial < 60; ++trial) {
    Bytes damaged(original.begin(), original.begin() + scanData);
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      // Plenty of 0xFF and 0x00 to exercise stuffing.
      const unsigned r = random() % 8;
      damaged.push_back(r == 0 ? 0xFF : r == 1 ? 0x00 : static_cast<uint8_t>(random()));
    }
    ExpectPathsAgree(damaged, "trial " + std::to_string(trial));
  }
}

INSTANTIATE_TEST_SUITE_P(Images, JpegDamaged,
                         testing::Values(SmallImage{"Sampling420", k420, false},
                                         SmallImage{"Sampling422Optimized", k422, true},
                                         SmallImage{"Sampling440", k440, false},
                                         SmallImage{"Sampling444Optimized", k444, true}),
                         [](const testing::TestParamInfo<SmallImage>& info) {
                           return std::string(info.param.name);
                         });

// Random Huffman tables: valid ones, sparse ones and over-full ones whose
// codes wrap in 16 bits, with random data. Long codes, unmatched codes and
// every symbol kind occur.
HuffDefinition RandomTable(std::mt19937& random) {
  HuffDefinition huff;
  const int kind = static_cast<int>(random() % 3);
  for (int l = 0; l < 16; ++l) {
    if (kind == 0) huff.counts[l] = static_cast<uint8_t>(l < 8 ? random() % (1u << (l / 2 + 1)) : 0);
    if (kind == 1) huff.counts[l] = static_cast<uint8_t>(random() % 4 == 0 ? random() % 6 : 0);
    if (kind == 2) huff.counts[l] = static_cast<uint8_t>(random() % 256);
  }
  int total = 0;
  for (uint8_t c : huff.counts) total += c;
  for (int i = 0; i < total; ++i) huff.values.push_back(static_cast<uint8_t>(random()));
  return huff;
}

TEST(JpegRandomTables, FastPathMatchesThePlainProcedure) {
  std::mt19937 random(5);
  const std::pair<int, int> shapes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {4, 1}, {1, 4}, {3, 1}};
  for (int trial = 0; trial < 300; ++trial) {
    const auto [h, v] = shapes[trial % 7];
    const int width = 1 + static_cast<int>(random() % 70);
    const int height = 1 + static_cast<int>(random() % 40);
    std::array<uint8_t, 64> quant;
    for (uint8_t& q : quant) q = static_cast<uint8_t>(random());
    JpegBuilder b;
    b.SOI().DQT(0, quant).SOF0(width, height, {{1, h, v, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}});
    for (int id = 0; id < 2; ++id) b.DHT(0, id, RandomTable(random)).DHT(1, id, RandomTable(random));
    b.SOS({{1, 0, 0}, {2, 1, 1}, {3, 0, 1}});
    Bytes data;
    const int length = static_cast<int>(random() % 600);
    for (int i = 0; i < length; ++i) {
      const unsigned r = random() % 6;
      data.push_back(r == 0 ? 0xFF : r == 1 ? 0x00 : static_cast<uint8_t>(random()));
    }
    b.Raw(data);
    ExpectPathsAgree(b.bytes(), "trial " + std::to_string(trial));
  }
}

TEST(JpegHostileStreams, SymbolsThatChangeNothingCannotHangALargeImage) {
  // Zero bits stand for run 1, size 0 in this AC table; after the few data
  // bytes every block would read such symbols for ever.
  JpegBuilder b;
  std::array<uint8_t, 64> quant;
  quant.fill(1);
  b.SOI().DQT(0, quant).SOF0(1024, 1024, {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}});
  b.DHT(0, 0, StandardDCTable()).DHT(1, 0, HuffDefinition{{1, 1}, {0x10, 0x00}});
  b.SOS({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}).Raw({0x12, 0x34});
  ExpectPathsAgree(b.bytes(), "changes-nothing table");
}

TEST(JpegHostileStreams, UnmatchedCodesEverywhereStillEndEachBlock) {
  // A table with only a 16-bit code: 1 bits match nothing at any length.
  JpegBuilder b;
  std::array<uint8_t, 64> quant;
  quant.fill(1);
  HuffDefinition onlyLong;
  onlyLong.counts[15] = 1;
  onlyLong.values = {0x00};
  b.SOI().DQT(0, quant).SOF0(512, 512, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}});
  b.DHT(0, 0, onlyLong).DHT(1, 0, onlyLong).SOS({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  b.Raw(Bytes(64, 0xFF));
  const Decoded image = Decode(b.bytes());
  ASSERT_EQ(image.result, 1);
  ExpectPathsAgree(b.bytes(), "16-bit codes only");
}

}  // namespace
