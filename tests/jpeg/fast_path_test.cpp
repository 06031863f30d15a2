// The fast path's pieces against the plain procedure: decoding tables,
// the inverse DCT and the MCU store, with and without the AVX2 kernels.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "jpeg/fast_entropy.h"
#include "jpeg/fast_pixels.h"
#include "libjpeg_codec.h"
#include "stream_builder.h"
#include "test_images.h"

namespace {

// Runs a test body once with the AVX2 kernels allowed and once without.
class JpegKernels : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetJPEGSimdEnabled(GetParam()); }
  void TearDown() override { SetJPEGSimdEnabled(true); }
};

std::string KernelName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "Simd" : "Portable";
}

// Tables of the kinds the decoder meets: standard ones, the zero state,
// sparse ones and over-full ones whose codes wrap in 16 bits.
std::vector<std::unique_ptr<stHuffTable>> SampleTables() {
  std::vector<std::unique_ptr<stHuffTable>> tables;
  auto add = [&](const HuffDefinition& huff) {
    auto table = std::make_unique<stHuffTable>();
    BuildHuffTable(huff.counts.data(), huff.values.data(), table.get());
    tables.push_back(std::move(table));
  };
  add(StandardDCTable());
  add(FullACTable());
  tables.push_back(std::make_unique<stHuffTable>());  // zero state
  std::mt19937 random(3);
  for (int t = 0; t < 30; ++t) {
    HuffDefinition huff;
    for (uint8_t& c : huff.counts) c = static_cast<uint8_t>(random() % (t < 15 ? 3 : 256));
    int total = 0;
    for (uint8_t c : huff.counts) total += c;
    for (int i = 0; i < total; ++i) huff.values.push_back(static_cast<uint8_t>(random()));
    add(huff);
  }
  return tables;
}

TEST(JpegFastTables, LookupGivesTheFirstMatchingLengthOrNothing) {
  auto decoder = std::make_unique<stJPEGDecoder>();
  for (const auto& table : SampleTables()) {
    auto fast = std::make_unique<stFastHuffTable>();
    BuildFastHuffTable(table.get(), true, fast.get());
    for (uint32_t v = 0; v < (1u << kLookupBits); ++v) {
      // The plain search over the lookahead bits followed by 1 bits.
      const uint32_t bits = (v << (16 - kLookupBits)) | ((1u << (16 - kLookupBits)) - 1);
      const uint8_t stream[2] = {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
      decoder->streamStart = decoder->readPos = stream;
      decoder->streamLength = 2;
      decoder->bitBuffer = 0;
      decoder->bitCount = 0;
      FillBits(decoder.get(), 16);
      const int symbol = DecodeSymbol(decoder.get(), table.get());
      const int length = 16 - decoder->bitCount;
      if (symbol >= 0 && length <= kLookupBits) {
        ASSERT_EQ(fast->lookup[v], (length << 8) | symbol) << v;
      } else {
        ASSERT_EQ(fast->lookup[v], 0) << v;
      }
    }
  }
}

TEST_P(JpegKernels, InverseDCTGivesThePlainSamples) {
  std::mt19937 random(9);
  for (int trial = 0; trial < 3000; ++trial) {
    unsigned char zigzagQuant[64];
    for (unsigned char& q : zigzagQuant) q = static_cast<unsigned char>(random() % 256);
    float quant[64];
    BuildQuantTable(quant, zigzagQuant);
    stJPEGComponent component{};
    component.quantTable = quant;
    const int kind = trial % 4;
    const int nonZero = kind == 0 ? 0 : kind == 1 ? 3 : kind == 2 ? 12 : 64;
    for (int i = 0; i < nonZero; ++i) {
      // Small values mostly, extremes sometimes.
      const int value = trial % 7 == 0 ? static_cast<int>(random() % 65536) - 32768
                                       : static_cast<int>(random() % 61) - 30;
      component.coef[random() % 64] = static_cast<int16_t>(value);
    }
    component.coef[0] = static_cast<int16_t>(static_cast<int>(random() % 2001) - 1000);
    bool dcOnly = true;
    for (int i = 1; i < 64; ++i) dcOnly = dcOnly && component.coef[i] == 0;

    unsigned char expected[16 * 8], actual[16 * 8];
    std::fill(std::begin(expected), std::end(expected), 7);
    std::fill(std::begin(actual), std::end(actual), 7);
    InverseDCT(&component, expected + 3, 16);
    InverseDCTFast(&component, actual + 3, 16, dcOnly);
    ASSERT_TRUE(std::equal(std::begin(expected), std::end(expected), actual)) << "trial " << trial;
  }
}

struct Shape {
  int H, V;
};

TEST_P(JpegKernels, StoreMCUGivesThePlainPixels) {
  std::mt19937 random(4);
  const Shape shapes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {4, 1}, {1, 4}, {3, 1}, {1, 3}};
  for (const Shape& s : shapes) {
    const int width = 8 * s.H * 3 + 5, height = 8 * s.V * 2 + 3;
    for (int mcuY = 0; mcuY * 8 * s.V < height; ++mcuY) {
      for (int mcuX = 0; mcuX * 8 * s.H < width; ++mcuX) {
        auto decoder = std::make_unique<stJPEGDecoder>();
        for (unsigned char& v : decoder->lumaPlane) v = static_cast<unsigned char>(random());
        for (unsigned char& v : decoder->cbPlane) v = static_cast<unsigned char>(random());
        for (unsigned char& v : decoder->crPlane) v = static_cast<unsigned char>(random());
        const int x = mcuX * 8 * s.H, y = mcuY * 8 * s.V;
        std::vector<uint8_t> expected(static_cast<size_t>(width) * height * 3, 0xEE);
        std::vector<uint8_t> actual = expected;
        decoder->mcuOut = expected.data() + (static_cast<size_t>(y) * width + x) * 3;
        StoreMCU(decoder.get(), s.H, s.V, x, y, width, height);
        decoder->mcuOut = actual.data() + (static_cast<size_t>(y) * width + x) * 3;
        StoreMCUFast(decoder.get(), s.H, s.V, x, y, width, height);
        ASSERT_EQ(actual, expected) << s.H << "x" << s.V << " MCU at " << x << "," << y;
      }
    }
  }
}

TEST_P(JpegKernels, ColourConversionMatchesForEveryYCbCrTriple) {
  // Reordering even one subtraction changes a few dozen of the 2^24
  // results, so nothing short of all of them will do. One 8 x 8 MCU at
  // H = V = 1 holds one Y, one Cb and 64 values of Cr.
  if (!JPEGSimdActive()) GTEST_SKIP() << "the portable store is StoreMCU itself";
  auto decoder = std::make_unique<stJPEGDecoder>();
  std::vector<uint8_t> expected(8 * 8 * 3), actual(8 * 8 * 3);
  for (int cb = 0; cb < 256; ++cb) {
    std::fill(std::begin(decoder->cbPlane), std::end(decoder->cbPlane), cb);
    for (int y = 0; y < 256; ++y) {
      std::fill(std::begin(decoder->lumaPlane), std::end(decoder->lumaPlane), y);
      for (int crBase = 0; crBase < 256; crBase += 64) {
        for (int i = 0; i < 64; ++i) decoder->crPlane[i] = static_cast<unsigned char>(crBase + i);
        decoder->mcuOut = expected.data();
        StoreMCU(decoder.get(), 1, 1, 0, 0, 8, 8);
        decoder->mcuOut = actual.data();
        StoreMCUFast(decoder.get(), 1, 1, 0, 0, 8, 8);
        ASSERT_EQ(actual, expected) << "Y " << y << " Cb " << cb << " Cr from " << crBase;
      }
    }
  }
}

TEST_P(JpegKernels, WholeImagesMatchThePlainProcedure) {
  for (Sampling sampling : {k444, k422, k420, k440}) {
    for (Content content : {Content::Photo, Content::Noise, Content::Edges}) {
      const Bytes jpeg = EncodeWithLibjpeg(MakeImage(content, 131, 45), 85, sampling);
      ASSERT_TRUE(SameDecoding(Decode(jpeg, Path::Fast), Decode(jpeg, Path::Plain)))
          << sampling.name << " " << ContentName(content);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, JpegKernels, testing::Bool(), KernelName);

}  // namespace
