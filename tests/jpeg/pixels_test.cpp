// Coefficients to pixels: the inverse DCT, the colour conversion, the store
// of an MCU with its clipping, and the order of blocks and MCUs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "stream_builder.h"

using namespace jpegtest;

namespace {

// One DC-only block and the sample value it must fill: coefficient * quant / 8 + 128, clamped to
// 0..255. A coefficient of 8 with quantizer 16 gives 8 * 16 / 8 + 128 = 144.
struct DCCase {
  const char* name;
  // GoogleTest finds PrintTo by argument-dependent lookup and prints the case's name instead of
  // the struct's raw bytes.
  friend void PrintTo(const DCCase& c, std::ostream* os) { *os << c.name; }
  int coefficient;
  float quant;
  int sample;
};

class JpegInverseDCT : public testing::TestWithParam<DCCase> {};

TEST_P(JpegInverseDCT, DCOnlyBlockGivesOneSampleValue) {
  const DCCase& c = GetParam();
  // The component only points at this array, so it must live until InverseDCT has run. The other
  // 63 quantizers and coefficients are zero, which leaves the DC term alone.
  float quant[64] = {};
  quant[0] = c.quant;
  stJPEGComponent component{};
  component.quantTable = quant;
  component.coef[0] = static_cast<int16_t>(c.coefficient);
  unsigned char samples[64];
  InverseDCT(&component, samples, 8);
  for (unsigned char s : samples) ASSERT_EQ(s, c.sample);
}

// -3 * 10 / 8 is -3.75, so the sample is 124.25 and must come out as 124; cutting -3.75 to -3
// before adding 128 would give 125. 100 * 16 / 8 + 128 = 328 tests the upper clamp and -72 the
// lower one. The last two cases take the int16_t limits to about two million either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegInverseDCT,
    testing::Values(DCCase{"AllZeroIsMidGrey", 0, 16.0f, 128},
                    DCCase{"Eight16thsGive144", 8, 16.0f, 144},
                    DCCase{"NegativeRoundsTowardMinusInfinity", -3, 10.0f, 124},
                    DCCase{"ClampsAt255", 100, 16.0f, 255},
                    DCCase{"ClampsAt0", -100, 16.0f, 0},
                    DCCase{"HugeValuesClampToo", 32767, 500.0f, 255},
                    DCCase{"HugeNegativeValuesClampToo", -32768, 500.0f, 0}),
    [](const testing::TestParamInfo<DCCase>& info) { return std::string(info.param.name); });

TEST(JpegInverseDCT, WritesEightRowsAtTheStride) {
  float quant[64] = {16.0f};
  stJPEGComponent component{};
  component.quantTable = quant;
  component.coef[0] = 8;
  // Sixteen columns and nine rows, for an 8 x 8 block written into the right half. The left half
  // catches a wrong stride and the ninth row catches a row too many, since the fill value 7 must
  // survive in both.
  unsigned char plane[16 * 9];
  std::fill(std::begin(plane), std::end(plane), 7);
  InverseDCT(&component, plane + 8, 16);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(plane[r * 16 + c], (r < 8 && c >= 8) ? 144 : 7) << r << "," << c;
}

// The textbook inverse DCT in double precision.
double ReferenceSample(const int16_t* coef, const unsigned char* zigzagQuant, int x, int y) {
  double sum = 0;
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      // The zero frequency weighs sqrt(1/2) in each direction, so a lone DC term F ends up as F *
      // 0.5 / 4 = F / 8.
      const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
      const double cv = v == 0 ? std::sqrt(0.5) : 1.0;
      // The coefficients lie in row order but the quantizers in zig-zag order, so kZigZagIndex
      // turns the row-order position into the quantizer's place.
      const double F = coef[v * 8 + u] * zigzagQuant[kZigZagIndex[v * 8 + u]];
      sum += cu * cv * F * std::cos((2 * x + 1) * u * M_PI / 16) *
             std::cos((2 * y + 1) * v * M_PI / 16);
    }
  }
  return sum / 4 + 128;
}

TEST(JpegInverseDCT, AgreesWithTheTextbookTransformToWithinOne) {
  // A fixed seed makes each run draw the same blocks, so the trial number in a failure message is
  // enough to reproduce it.
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    unsigned char zigzagQuant[64];
    // Quantizers run from 1 to 40; a zero would wipe out its coefficient in both transforms and
    // test nothing.
    for (unsigned char& q : zigzagQuant) q = static_cast<unsigned char>(1 + random() % 40);
    float quant[64];
    BuildQuantTable(quant, zigzagQuant);
    stJPEGComponent component{};
    component.quantTable = quant;
    // Mostly sparse blocks, as real images have, some of them dense.
    const int nonZero = trial % 5 == 0 ? 64 : 1 + static_cast<int>(random() % 10);
    // Positions may repeat and a drawn value (-20..20) may be zero, so nonZero is an upper bound.
    // Even the 64 draws of a dense block usually leave some gaps.
    for (int i = 0; i < nonZero; ++i)
      component.coef[random() % 64] = static_cast<int16_t>(static_cast<int>(random() % 41) - 20);
    unsigned char samples[64];
    InverseDCT(&component, samples, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The reference has no limits of its own, so it is clamped as the samples are; otherwise
        // every overshoot would count as an error. It reads component.coef after InverseDCT has
        // run, so the comparison needs the coefficients left as they were.
        const double reference = std::clamp(ReferenceSample(component.coef, zigzagQuant, x, y),
                                            0.0, 255.0);
        ASSERT_NEAR(samples[y * 8 + x], reference, 1.0) << "trial " << trial << " at " << x << "," << y;
      }
    }
  }
}

TEST(JpegArithmetic, MultiplyAddIsNotFused) {
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24 rounds to 1 + 2^-11 on its own; a
  // fused multiply-add would keep the 2^-24.
  volatile float a = 1.0f + 0x1p-12f;
  // The volatile operands keep the compiler from working out the result at compile time, so the
  // test sees the arithmetic the build really generates.
  volatile float c = -(1.0f + 0x1p-11f);
  const float x = a;
  // Product and sum stand in one expression because that is the form a compiler may contract into
  // a fused multiply-add.
  const float result = x * x + c;
  EXPECT_EQ(result, 0.0f);
}

// Inputs are listed as y, cb, cr, followed by the expected r, g, b.
struct ColourCase {
  const char* name;
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
  int y, cb, cr;
  int r, g, b;
};

class JpegColour : public testing::TestWithParam<ColourCase> {};

TEST_P(JpegColour, ConvertsWithTruncationAndClamping) {
  const ColourCase& c = GetParam();
  // -1 lies outside 0..255, so an output that is never written fails the comparison.
  int r = -1, g = -1, b = -1;
  // Cr goes before Cb here, unlike the order in ColourCase. With the two swapped, the first case
  // would come out blue instead of red.
  YCbCrToRGB(c.y, c.cr, c.cb, &r, &g, &b);
  EXPECT_EQ(r, c.r);
  EXPECT_EQ(g, c.g);
  EXPECT_EQ(b, c.b);
}

// With Cr 72 above the middle, red is 100 + 1.402 * 72 = 200.9 and green 100 - 0.714 * 72 = 48.6,
// cut to 200 and 48; rounding would give 201 and 49. In the last case green comes to about -26 and
// must stop at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegColour,
    testing::Values(ColourCase{"RedChromaTruncates", 100, 128, 200, 200, 48, 100},
                    ColourCase{"Black", 0, 128, 128, 0, 0, 0},
                    ColourCase{"White", 255, 128, 128, 255, 255, 255},
                    ColourCase{"AllHighClampsRedAndBlue", 255, 255, 255, 255, 120, 255},
                    ColourCase{"AllLowClampsRedAndBlue", 0, 0, 0, 0, 135, 0},
                    ColourCase{"StrongRedWeakBlue", 128, 0, 255, 255, 81, 0},
                    ColourCase{"NegativeGreenIsZero", 50, 200, 200, 150, 0, 177}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// A decoder with one MCU's planes set, storing into an image of
// width x height whose bytes start as 0xEE.
class MCUStore {
 public:
  MCUStore(int width, int height)
      : width_(width), image_(static_cast<size_t>(width) * height * 3, 0xEE),
        decoder_(std::make_unique<stJPEGDecoder>()) {}
  stJPEGDecoder* decoder() { return decoder_.get(); }
  // Points mcuOut at pixel (x, y), the MCU's top left corner, before the store, as StoreMCU is
  // given no buffer of its own. The height should be the one the image was built with.
  void Store(int H, int V, int x, int y, int height) {
    decoder_->mcuOut = image_.data() + (static_cast<size_t>(y) * width_ + x) * 3;
    StoreMCU(decoder_.get(), H, V, x, y, width_, height);
  }
  const uint8_t* At(int x, int y) const { return &image_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  // Looks at red alone, so a pixel counts as untouched if the value stored there happens to be
  // 0xEE.
  bool Written(int x, int y) const { return At(x, y)[0] != 0xEE; }

 private:
  int width_;
  std::vector<uint8_t> image_;
  std::unique_ptr<stJPEGDecoder> decoder_;
};

TEST(JpegStoreMCU, EachChromaSampleCoversAnHByVGroup) {
  MCUStore store(16, 16);
  stJPEGDecoder* d = store.decoder();
  std::fill(std::begin(d->lumaPlane), std::end(d->lumaPlane), 100);
  std::fill(std::begin(d->cbPlane), std::end(d->cbPlane), 128);
  std::fill(std::begin(d->crPlane), std::end(d->crPlane), 128);
  d->crPlane[17] = 200;  // row 2, column 1
  store.Store(2, 2, 0, 0, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // At H = V = 2 the chroma sample at row 2, column 1 covers pixel rows 4..5 and columns 2..3.
      // Its Cr of 200 gives red 200 and green 48, as in the first colour case.
      const bool group = (y == 4 || y == 5) && (x == 2 || x == 3);
      EXPECT_EQ(store.At(x, y)[0], group ? 200 : 100) << x << "," << y;
      EXPECT_EQ(store.At(x, y)[1], group ? 48 : 100) << x << "," << y;
    }
  }
}

TEST(JpegStoreMCU, LumaComesFromThePlaneAtRowStride8H) {
  MCUStore store(32, 8);
  stJPEGDecoder* d = store.decoder();
  // Each of the 32 x 8 luma samples gets its own value, and neutral chroma passes it on unchanged.
  // A stride of 16 instead of 32 would put 16, not 32, at pixel (0, 1).
  for (int i = 0; i < 256; ++i) d->lumaPlane[i] = static_cast<unsigned char>(i);
  std::fill(std::begin(d->cbPlane), std::end(d->cbPlane), 128);
  std::fill(std::begin(d->crPlane), std::end(d->crPlane), 128);
  store.Store(4, 1, 0, 0, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(store.At(x, y)[2], y * 32 + x);
}

struct ClipCase {
  const char* name;
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
  int width, height, H, V, x, y;
};

class JpegStoreClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(JpegStoreClipping, WritesOnlyThePixelsInsideTheImage) {
  const ClipCase& c = GetParam();
  MCUStore store(c.width, c.height);
  // The planes are not filled, because only the place of each write matters; the stored red just
  // has to differ from 0xEE.
  store.Store(c.H, c.V, c.x, c.y, c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // The MCU's rectangle, cut to the image by the loop bounds. In the 20-pixel row an MCU at x
      // = 16 owns columns 16..19; unclipped, it would run on into columns 0..3 of the next row,
      // where this check finds it.
      const bool inside = x >= c.x && x < c.x + 8 * c.H && y >= c.y && y < c.y + 8 * c.V;
      ASSERT_EQ(store.Written(x, y), inside) << x << "," << y;
    }
  }
}

// The 17 x 17 image leaves one pixel of a 16 x 16 MCU visible, and so does the 1 x 1 image, while
// WholeMCU must write all 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegStoreClipping,
    testing::Values(ClipCase{"RightEdgeOfA20PixelRow", 20, 9, 1, 1, 16, 0},
                    ClipCase{"BottomLineOfA9LineImage", 8, 9, 1, 1, 0, 8},
                    ClipCase{"BottomRightCornerWithH2V2", 17, 17, 2, 2, 16, 16},
                    ClipCase{"WholeMCU", 32, 32, 2, 2, 16, 16},
                    ClipCase{"OnePixelImage", 1, 1, 2, 2, 0, 0}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Whole images from hand-made scans with DC-only blocks: with every
// quantizer 8 a block of DC d becomes samples 128 + d, and grey chroma makes
// each pixel (Y, Y, Y).
TEST(JpegMCUOrder, FourLumaBlocksRunTopLeftTopRightBottomLeftBottomRight) {
  ScanWriter scan(StandardDCTable(), FullACTable());
  // The DC values are absolute; ScanWriter codes each as a difference of 10. The image's four
  // corners fall into four different blocks, so each corner's value tells which block landed
  // there.
  for (int dc : {10, 20, 30, 40}) scan.DCOnlyBlock(1, dc);
  scan.DCOnlyBlock(2, 0);
  scan.DCOnlyBlock(3, 0);
  const Decoded image = Decode(BaselineStream(16, 16, 2, 2, scan.Finish()));
  ASSERT_EQ(image.result, 1);
  EXPECT_EQ(image.At(0, 0)[0], 138);
  EXPECT_EQ(image.At(15, 0)[0], 148);
  EXPECT_EQ(image.At(0, 15)[0], 158);
  EXPECT_EQ(image.At(15, 15)[1], 168);
}

TEST(JpegMCUOrder, ChromaBlocksFollowTheLumaBlocksCbThenCr) {
  ScanWriter scan(StandardDCTable(), FullACTable());
  scan.DCOnlyBlock(1, -28);  // Y = 100
  scan.DCOnlyBlock(2, 0);    // Cb = 128
  scan.DCOnlyBlock(3, 72);   // Cr = 200
  const Decoded image = Decode(BaselineStream(8, 8, 1, 1, scan.Finish()));
  ASSERT_EQ(image.result, 1);
  // If Cb and Cr were exchanged, red would stay at 100 and blue would rise to about 227.
  EXPECT_EQ(image.At(3, 3)[0], 200);
  EXPECT_EQ(image.At(3, 3)[1], 48);
  EXPECT_EQ(image.At(3, 3)[2], 100);
}

TEST(JpegMCUOrder, MCUsRunLeftToRightThenTopToBottomAndDCCarriesOn) {
  // 17 x 9 at H = V = 1: MCUs at x = 0, 8, 16 and y = 0, 8. The differences
  // are coded across the row boundary, so a predictor reset would show.
  ScanWriter scan(StandardDCTable(), FullACTable());
  for (int mcu = 0; mcu < 6; ++mcu) {
    // The luma DC rises by 5 per MCU, 5 to 30. A predictor reset at the second row would turn the
    // fourth MCU's 20 into 5, and its sample from 148 into 133.
    scan.DCOnlyBlock(1, 5 * (mcu + 1));
    scan.DCOnlyBlock(2, 0);
    scan.DCOnlyBlock(3, 0);
  }
  const Bytes stream = BaselineStream(17, 9, 1, 1, scan.Finish());
  for (Path path : {Path::Fast, Path::Plain}) {
    const Decoded image = Decode(stream, path);
    ASSERT_EQ(image.result, 1);
    ASSERT_EQ(image.width, 17);
    ASSERT_EQ(image.height, 9);
    const int xs[3] = {0, 8, 16};
    const int ys[2] = {0, 8};
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_EQ(image.At(xs[col], ys[row])[0], 128 + 5 * (row * 3 + col + 1)) << row << "," << col;
    // (7, 7) is the last pixel of the first MCU, and (16, 8) the only visible pixel of the sixth.
    EXPECT_EQ(image.At(7, 7)[0], 133);
    EXPECT_EQ(image.At(16, 8)[0], 158);
  }
}

}  // namespace
