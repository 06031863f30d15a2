// The entry: refused headers, traces, and real images encoded by libjpeg
// compared with libjpeg's own decoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "libjpeg_codec.h"
#include "stream_builder.h"
#include "test_images.h"
#include "trace_capture.h"

using namespace jpegtest;

namespace {

std::array<uint8_t, 64> Filled(uint8_t value) {
  std::array<uint8_t, 64> table;
  table.fill(value);
  return table;
}

// The pieces of a valid stream, to be put together with one fault.
struct StreamPieces {
  std::vector<FrameComponent> frame = {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}};
  std::vector<ScanComponent> scan = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  int width = 16, height = 16;
  uint8_t frameMarker = 0xC0;
  bool withFrame = true, withScan = true;
  Bytes between;  // bytes between the tables and the frame header
};

Bytes Build(const StreamPieces& pieces) {
  JpegBuilder b;
  b.SOI().DQT(0, Filled(8)).DHT(0, 0, StandardDCTable()).DHT(1, 0, FullACTable()).Raw(pieces.between);
  if (pieces.withFrame) {
    JpegBuilder frame;
    frame.SOF0(pieces.width, pieces.height, pieces.frame);
    Bytes bytes = frame.bytes();
    bytes[1] = pieces.frameMarker;
    b.Raw(bytes);
  }
  if (pieces.withScan) b.SOS(pieces.scan).Raw({0x00, 0x00, 0x00, 0x00});
  return b.bytes();
}

struct RefusedCase {
  const char* name;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
  Bytes stream;
};

class JpegRefusedHeader : public testing::TestWithParam<RefusedCase> {};

TEST_P(JpegRefusedHeader, GivesAnEmptyImageAndLeavesTheOutValuesAlone) {
  const ExactBuffer buffer(GetParam().stream);
  unsigned char sentinel = 0;
  for (auto decode : {DecodeJPEG, DecodeJPEGPlain}) {
    unsigned char* pixels = &sentinel;
    int width = -7, height = -9;
    EXPECT_EQ(decode(buffer.data(), buffer.size(), &pixels, &width, &height), 0);
    EXPECT_EQ(pixels, &sentinel);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -9);
  }
  uint32_t word = 0;
  uint32_t* words = &word;
  int width = -7, height = -9;
  EXPECT_EQ(DecodeJPEGToRGBA(buffer.data(), buffer.size(), &words, &width, &height), 0);
  EXPECT_EQ(words, &word);
  EXPECT_EQ(width, -7);
  EXPECT_EQ(height, -9);
}

StreamPieces Frame(std::vector<FrameComponent> frame) {
  StreamPieces p;
  p.frame = std::move(frame);
  return p;
}
StreamPieces Scan(std::vector<ScanComponent> scan) {
  StreamPieces p;
  p.scan = std::move(scan);
  return p;
}
StreamPieces Size(int width, int height) {
  StreamPieces p;
  p.width = width;
  p.height = height;
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegRefusedHeader,
    testing::Values(
        RefusedCase{"EmptyInput", {}}, RefusedCase{"OneByte", {0xFF}},
        RefusedCase{"OnlySOI", {0xFF, 0xD8}},
        RefusedCase{"EOIBeforeSOI", {0xFF, 0xD9, 0xFF, 0xD8}},
        RefusedCase{"NoFrameHeader", Build([] { StreamPieces p; p.withFrame = false; return p; }())},
        RefusedCase{"ProgressiveFrameOnly", Build([] { StreamPieces p; p.frameMarker = 0xC2; return p; }())},
        RefusedCase{"NoScan", Build([] { StreamPieces p; p.withScan = false; return p; }())},
        RefusedCase{"BogusByteBeforeTheFrame", Build([] { StreamPieces p; p.between = {0x12}; return p; }())},
        RefusedCase{"LumaFactorOfZero", Build(Frame({{1, 0, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}))},
        RefusedCase{"LumaWithSixBlocks", Build(Frame({{1, 3, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}))},
        RefusedCase{"LumaFactorsOf15", Build(Frame({{1, 15, 15, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}))},
        RefusedCase{"NoComponentThree", Build(Frame({{1, 1, 1, 0}, {2, 1, 1, 0}}))},
        RefusedCase{"ComponentIdsFrom0", Build(Frame({{0, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}}))},
        RefusedCase{"QuantTableIdOutOfRange", Build(Frame({{1, 1, 1, 0}, {2, 1, 1, 4}, {3, 1, 1, 0}}))},
        RefusedCase{"ComponentTwoNotInTheScan", Build(Scan({{1, 0, 0}, {3, 0, 0}}))},
        RefusedCase{"ACSelectorOutOfRange", Build(Scan({{1, 0, 0}, {2, 0, 0}, {3, 0, 5}}))},
        RefusedCase{"DCSelectorOutOfRange", Build(Scan({{1, 4, 0}, {2, 0, 0}, {3, 0, 0}}))},
        RefusedCase{"ZeroWidth", Build(Size(0, 16))}, RefusedCase{"ZeroHeight", Build(Size(16, 0))},
        RefusedCase{"WidthAbove16384", Build(Size(16385, 8))},
        RefusedCase{"HeightAbove16384", Build(Size(8, 16385))},
        RefusedCase{"LargestDimensions", Build(Size(65535, 65535))}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(JpegEntry, NotStartingWithSOITracesAndDecodesNothing) {
  TraceCapture capture;
  EXPECT_EQ(Decode({0xFF, 0xD9, 0xFF, 0xD8}).result, 0);
  EXPECT_EQ(capture.Text(), "Not a JPG file ?\nERROR > parsing jpg header\n");
}

TEST(JpegEntry, AFailedWalkIsTraced) {
  TraceCapture capture;
  EXPECT_EQ(Decode(Build([] { StreamPieces p; p.between = {0x12}; return p; }())).result, 0);
  const std::string trace = capture.Text();
  EXPECT_NE(trace.find("ERROR> Bogus jpeg format\nERROR > parsing jpg header\n"), std::string::npos);
  EXPECT_EQ(trace.find("Decoding JPEG image"), std::string::npos);
}

TEST(JpegEntry, DecodingIsTracedBeforeTheMCULoop) {
  TraceCapture capture;
  EXPECT_EQ(Decode(Build(StreamPieces())).result, 1);
  const std::string trace = capture.Text();
  const std::string last = "Decoding JPEG image...\n";
  EXPECT_EQ(trace.substr(trace.size() - last.size()), last);
}

TEST(JpegEntry, TheLargestAllowedWidthIsDecoded) {
  const Decoded image = Decode(Build(Size(16384, 8)));
  EXPECT_EQ(image.result, 1);
  EXPECT_EQ(image.width, 16384);
}

TEST(JpegEntry, WithoutHuffmanTablesTheImageIsUniformGrey) {
  JpegBuilder b;
  b.SOI().DQT(0, Filled(3)).SOF0(19, 11, {{1, 2, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}});
  b.SOS({{1, 0, 0}, {2, 1, 1}, {3, 0, 1}}).Raw({0x12, 0x34, 0xFF, 0x00, 0xA5, 0x5A, 0x99});
  for (Path path : {Path::Fast, Path::Plain}) {
    TraceCapture capture;
    const Decoded image = Decode(b.bytes(), path);
    ASSERT_EQ(image.result, 1);
    EXPECT_NE(capture.Text().find("ERROR> No Huffman table loaded\n"), std::string::npos);
    for (int i = 0; i < 19 * 11 * 3; ++i) ASSERT_EQ(image.pixels[i], 128) << i;
  }
}

TEST(JpegEntry, TheReturnedBufferHoldsExactlyTheImage) {
  const Decoded image = Decode(Build(Size(5, 3)));
  ASSERT_EQ(image.result, 1);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  // Touching every byte lets AddressSanitizer check the buffer's size.
  int sum = 0;
  for (int i = 0; i < 5 * 3 * 3; ++i) sum += image.pixels[i];
  EXPECT_GT(sum, 0);
}

// Real images: libjpeg encodes procedural pictures; our decoding must be
// within 3 of libjpeg's float decoding in every channel value and, for
// images of 333 x 77 or more, within 0.7 on average. The plain procedure
// must give exactly the same pixels as every fast path.
struct FixtureCase {
  Content content;
  Sampling sampling;
  int width, height, quality;
  bool optimizedTables;
};

std::string NameOf(const FixtureCase& c) {
  return ContentName(c.content) + "_" + c.sampling.name + "_" + std::to_string(c.width) + "x" +
         std::to_string(c.height) + "_q" + std::to_string(c.quality) +
         (c.optimizedTables ? "_optimized" : "");
}

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << NameOf(c); }

std::string FixtureName(const testing::TestParamInfo<FixtureCase>& info) { return NameOf(info.param); }

std::vector<FixtureCase> FixtureCases() {
  std::vector<FixtureCase> cases;
  const std::pair<int, int> sizes[] = {{1, 1}, {8, 8}, {17, 9}, {20, 9}, {16, 16}, {333, 77}, {77, 120}};
  for (Content content : {Content::Gradient, Content::Noise, Content::Edges, Content::Photo})
    for (Sampling sampling : {k444, k422, k420, k440})
      for (auto [w, h] : sizes)
        for (int quality : {75, 95}) cases.push_back({content, sampling, w, h, quality, false});
  for (Content content : {Content::Noise, Content::Photo})
    for (Sampling sampling : {k444, k422, k420, k440})
      cases.push_back({content, sampling, 333, 77, 90, true});
  return cases;
}

class JpegAgainstLibjpeg : public testing::TestWithParam<FixtureCase> {};

TEST_P(JpegAgainstLibjpeg, PixelsAgreeWithLibjpegsFloatDecoding) {
  const FixtureCase& c = GetParam();
  const Bytes jpeg = EncodeWithLibjpeg(MakeImage(c.content, c.width, c.height), c.quality,
                                       c.sampling, c.optimizedTables);
  const RgbImage reference = DecodeWithLibjpegFloat(jpeg);
  const Decoded ours = Decode(jpeg);
  ASSERT_EQ(ours.result, 1);
  ASSERT_EQ(ours.width, c.width);
  ASSERT_EQ(ours.height, c.height);
  const char* disagreeing = FirstDisagreeingPath(jpeg);
  ASSERT_EQ(disagreeing, nullptr) << "the " << disagreeing << " path differs from the plain one";

  const size_t values = static_cast<size_t>(c.width) * c.height * 3;
  int largest = 0;
  double total = 0;
  for (size_t i = 0; i < values; ++i) {
    const int difference = std::abs(ours.pixels[i] - reference.pixels[i]);
    largest = std::max(largest, difference);
    total += difference;
  }
  const double mean = total / values;
  EXPECT_LE(largest, 3) << "mean " << mean;
  if (c.width * c.height >= 333 * 77) {
    EXPECT_LT(mean, 0.7) << "largest " << largest;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegAgainstLibjpeg, testing::ValuesIn(FixtureCases()),
                         FixtureName);

}  // namespace
