// The header side: table builds, the marker walk and the segment readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "stream_builder.h"
#include "trace_capture.h"

using namespace jpegtest;

namespace {

// s[0] = 1, s[k] = sqrt(2) cos(k pi / 16), to the digits the decoder uses.
const double kScale[8] = {1.0,         1.387039845, 1.306562965, 1.175875602,
                          1.0,         0.785694958, 0.541196100, 0.275899379};

// The table is indexed by 8 * row + column and gives the coefficient's place in the zigzag
// sequence, so the last row starts at 56.
TEST(JpegZigZag, FirstAndLastRowsAreTheStandardSequence) {
  const uint8_t first[8] = {0, 1, 5, 6, 14, 15, 27, 28};
  const uint8_t last[8] = {35, 36, 48, 49, 57, 58, 62, 63};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(kZigZagIndex[c], first[c]);
    EXPECT_EQ(kZigZagIndex[56 + c], last[c]);
  }
  // 64 entries that together reach all 64 positions cannot repeat one, so the middle rows are at
  // least a permutation.
  bool seen[64] = {};
  for (uint8_t z : kZigZagIndex) seen[z] = true;
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(JpegQuantTable, EveryEntryIsMultipliedInDoubleAndStoredAsFloat) {
  int entriesWhereFloatMathDiffers = 0;
  for (int value = 0; value < 256; ++value) {
    unsigned char values[64];
    // With the same value in all 64 places the zigzag order has no influence; the next test covers
    // the order.
    std::memset(values, value, sizeof values);
    float table[64];
    BuildQuantTable(table, values);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        // The product stays in double from left to right and is rounded to float once. The variant
        // below rounds every factor and every step, which can change the last bit, so ASSERT_EQ
        // compares exactly rather than with a tolerance.
        const float expected = static_cast<float>(value * kScale[r] * kScale[c]);
        ASSERT_EQ(table[r * 8 + c], expected) << "value " << value << " at " << r << "," << c;
        const float inFloat = static_cast<float>(value) * static_cast<float>(kScale[r]) *
                              static_cast<float>(kScale[c]);
        if (inFloat != expected) ++entriesWhereFloatMathDiffers;
      }
    }
  }
  // Shows that this test tells the two ways of building apart.
  EXPECT_GT(entriesWhereFloatMathDiffers, 1000);
}

// Each value is its zigzag position plus 1, so an entry tells where it was read from. Entries 1
// and 8 have the same scale product, so only the values 2 and 3 tell row 0, column 1 from row 1,
// column 0; a transposed table would swap them.
TEST(JpegQuantTable, ValuesArriveInZigZagOrder) {
  unsigned char values[64];
  for (int z = 0; z < 64; ++z) values[z] = static_cast<unsigned char>(z + 1);
  float table[64];
  BuildQuantTable(table, values);
  EXPECT_EQ(table[0], 1.0f);
  EXPECT_EQ(table[1], static_cast<float>(2 * kScale[0] * kScale[1]));
  EXPECT_EQ(table[8], static_cast<float>(3 * kScale[1] * kScale[0]));
  EXPECT_EQ(table[63], static_cast<float>(64 * kScale[7] * kScale[7]));
}

struct HuffCase {
  const char* name;
  // gtest finds this through argument-dependent lookup and prints the case's name in its output
  // instead of the raw bytes of the struct.
  friend void PrintTo(const HuffCase& c, std::ostream* os) { *os << c.name; }
  // counts[i] is the number of codes of length i + 1, as in a DHT segment; entries left out of an
  // initializer are 0.
  std::array<uint8_t, 16> counts;
  // Expected (length, firstCode, lastCode).
  std::vector<std::array<int, 3>> ranges;
};

class JpegHuffBuild : public testing::TestWithParam<HuffCase> {};

TEST_P(JpegHuffBuild, GivesCanonicalCodeRanges) {
  const HuffCase& c = GetParam();
  // Large enough for the highest possible total, 16 lengths of 255 codes. Values start at 1, so
  // the first symbols cannot be mistaken for cleared slots.
  unsigned char values[16 * 255];
  for (int i = 0; i < 16 * 255; ++i) values[i] = static_cast<unsigned char>(i + 1);
  auto table = std::make_unique<stHuffTable>();
  BuildHuffTable(c.counts.data(), values, table.get());
  for (const auto& [length, first, last] : c.ranges) {
    EXPECT_EQ(table->firstCode[length], first) << "length " << length;
    EXPECT_EQ(table->lastCode[length], last) << "length " << length;
  }
  // Symbols are handed out in order, length by length.
  int next = 0;
  for (int l = 1; l <= 16; ++l) {
    // The built table is indexed by the length itself, 1 to 16, while the input counts start at 0.
    EXPECT_EQ(table->counts[l], c.counts[l - 1]);
    // Each length owns 256 symbol slots, so the symbol of the given rank sits at l * 256 + rank.
    // next runs on across lengths because the input values are one packed list.
    for (int rank = 0; rank < c.counts[l - 1]; ++rank)
      ASSERT_EQ(table->symbols[l * 256 + rank], values[next++]) << l << "/" << rank;
  }
}

// Codes count up within a length; going to the next length adds 1 and doubles. For counts {0, 1,
// 5} the 2-bit code is 0, the 3-bit codes start at (0 + 1) * 2 = 2 and end at 6, and a 4-bit code
// would be (6 + 1) * 2 = 14. A length without codes gets first 0xFFFF and last 0, a range no code
// can fall into. In the last case code 0 of length 1 is followed by 1, doubled 15 times: 0x8000.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegHuffBuild,
    testing::Values(
        HuffCase{"LengthWithoutCodesNeverMatches",
                 {0, 1},
                 {{1, 0xFFFF, 0}, {2, 0, 0}, {3, 0xFFFF, 0}}},
        HuffCase{"OneTwoBitAndFiveThreeBitCodes", {0, 1, 5}, {{2, 0, 0}, {3, 2, 6}}},
        HuffCase{"StandardDCLuminance",
                 {0, 1, 5, 1, 1, 1, 1, 1, 1},
                 {{2, 0, 0}, {3, 2, 6}, {4, 14, 14}, {5, 30, 30}, {9, 510, 510}, {10, 0xFFFF, 0}}},
        HuffCase{"SixteenBitCodes",
                 {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
                 {{1, 0, 0}, {16, 0x8000, 0x8002}}}),
    [](const testing::TestParamInfo<HuffCase>& info) { return std::string(info.param.name); });

// The old table has two 1-bit codes, with symbols in slots 256 and 257. The new one has a single
// 2-bit code, so length 1 must return to the empty range and both slots to 0, while symbol 7 goes
// to slot 2 * 256 = 512.
TEST(JpegHuffBuild, RebuildingASlotKeepsNothingOfTheOldTable) {
  auto table = std::make_unique<stHuffTable>();
  const unsigned char oldCounts[16] = {2};
  const unsigned char oldValues[] = {5, 6};
  BuildHuffTable(oldCounts, oldValues, table.get());
  const unsigned char newCounts[16] = {0, 1};
  const unsigned char newValues[] = {7};
  BuildHuffTable(newCounts, newValues, table.get());
  EXPECT_EQ(table->firstCode[1], 0xFFFF);
  EXPECT_EQ(table->lastCode[1], 0);
  EXPECT_EQ(table->symbols[256], 0);
  EXPECT_EQ(table->symbols[257], 0);
  EXPECT_EQ(table->symbols[512], 7);
}

// Runs the marker walk over bytes (which start after SOI).
struct Walk {
  explicit Walk(const Bytes& bytes) : decoder(bytes) {
    // The capture must exist before the walk starts, and its text is copied out before it goes
    // away at the end of the constructor.
    TraceCapture capture;
    result = ReadJPEGHeaders(decoder.get(), decoder->streamStart);
    trace = capture.Text();
  }
  // Kept as a member so that tests can look at the tables and sizes once the walk is over.
  StreamDecoder decoder;
  int result;
  std::string trace;
};

std::array<uint8_t, 64> Filled(uint8_t value) {
  std::array<uint8_t, 64> table;
  table.fill(value);
  return table;
}

// The walk succeeds when it reaches a scan header and fails when the bytes run out first, so tests
// that expect a result of 0 end their stream with this one.
Bytes Scan123() {
  JpegBuilder b;
  b.SOS({{1, 0, 0}, {2, 0, 1}, {3, 1, 1}});
  return b.bytes();
}

TEST(JpegMarkerWalk, FillBytesBeforeAMarkerCodeArePassedOver) {
  // The length 67 covers its own 2 bytes, 1 byte of precision and table id, and 64 values.
  Bytes bytes = {0xFF, 0xFF, 0xFF, 0xDB, 0x00, 67, 0x00};
  for (int i = 0; i < 64; ++i) bytes.push_back(16);
  const Bytes scan = Scan123();
  bytes.insert(bytes.end(), scan.begin(), scan.end());
  Walk walk(bytes);
  EXPECT_EQ(walk.result, 0);
  // Finding the text at position 0 means that nothing was traced before it, so the extra FF bytes
  // raised no message.
  EXPECT_EQ(walk.trace.find("> DQT marker\n"), 0u) << walk.trace;
  EXPECT_EQ(walk.decoder->quantTables[0][0], 16.0f);
}

TEST(JpegMarkerWalk, DQTOfLength132BuildsTwoTables) {
  Bytes payload = {0x00};
  for (int i = 0; i < 64; ++i) payload.push_back(3);
  payload.push_back(0x01);
  for (int i = 0; i < 64; ++i) payload.push_back(5);
  JpegBuilder b;
  b.Segment(0xDB, payload).Raw(Scan123());
  // Bytes 0 and 1 are the marker and 2 and 3 the length, high byte first. 132 is 2 + 2 * 65, which
  // confirms that both tables share one segment.
  ASSERT_EQ(b.bytes()[3], 132);
  Walk walk(b.bytes());
  EXPECT_EQ(walk.decoder->quantTables[0][0], 3.0f);
  EXPECT_EQ(walk.decoder->quantTables[1][0], 5.0f);
  // A table that no DQT has filled stays zero, which shows that the reader stopped after the
  // second one.
  EXPECT_EQ(walk.decoder->quantTables[2][0], 0.0f);
}

TEST(JpegMarkerWalk, DHTWithFourTablesBuildsEachFromItsOwnBytes) {
  const HuffDefinition huffs[4] = {{{0, 1}, {1}}, {{0, 0, 2}, {2, 3}}, {{1}, {4}}, {{0, 3}, {5, 6, 7}}};
  Bytes payload;
  // The high half of the byte is the class, 0 for DC and 1 for AC, and the low half is the table's
  // id.
  const int classIds[4] = {0x00, 0x01, 0x10, 0x11};
  for (int t = 0; t < 4; ++t) {
    payload.push_back(static_cast<uint8_t>(classIds[t]));
    payload.insert(payload.end(), huffs[t].counts.begin(), huffs[t].counts.end());
    payload.insert(payload.end(), huffs[t].values.begin(), huffs[t].values.end());
  }
  JpegBuilder b;
  b.Segment(0xC4, payload).Raw(Scan123());
  Walk walk(b.bytes());
  // Every table has a different number of values, so one wrong step would shift all that follow.
  // The last has three 2-bit codes, 0 to 2, hence symbol 7 at rank 2 and a lastCode of 2.
  EXPECT_EQ(walk.decoder->dcTables[0].symbols[2 * 256], 1);
  EXPECT_EQ(walk.decoder->dcTables[1].symbols[3 * 256 + 1], 3);
  EXPECT_EQ(walk.decoder->acTables[0].symbols[1 * 256], 4);
  EXPECT_EQ(walk.decoder->acTables[1].symbols[2 * 256 + 2], 7);
  EXPECT_EQ(walk.decoder->acTables[1].lastCode[2], 2);
  EXPECT_EQ(walk.trace.find("ERROR> No Huffman table loaded"), std::string::npos);
}

// EOI does not end the walk, and a second SOI resets nothing: the quantization table read before
// them is still there afterwards.
TEST(JpegMarkerWalk, EOIAndSOIBetweenTablesAndFrameArePassedOver) {
  JpegBuilder b;
  b.DQT(0, Filled(2)).EOI().SOI().SOF0(40, 30, {{1, 1, 1, 0}}).DHT(0, 0, StandardDCTable());
  b.Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_EQ(walk.result, 0);
  EXPECT_EQ(walk.decoder->width, 40);
  EXPECT_EQ(walk.decoder->height, 30);
  EXPECT_EQ(walk.decoder->quantTables[0][0], 2.0f);
}

// The COM text holds FF C0, which would start a frame header if the walk searched for markers
// instead of jumping by the segment's length. The C2 segment describes a 16 x 16 image, so a width
// of 0 proves that its contents were not used.
TEST(JpegMarkerWalk, UnhandledSegmentsArePassedOverByTheirLength) {
  JpegBuilder b;
  b.Segment(0xE1, {1, 2, 3})
      .Segment(0xFE, {0xFF, 0xC0, 0xFF})  // COM whose text looks like markers
      .Segment(0xC2, {8, 0, 16, 0, 16, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0})
      .Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_EQ(walk.result, 0);
  EXPECT_NE(walk.trace.find("ERROR> Unknown marker e1\n"), std::string::npos);
  EXPECT_NE(walk.trace.find("ERROR> Unknown marker fe\n"), std::string::npos);
  EXPECT_NE(walk.trace.find("ERROR> Unknown marker c2\n"), std::string::npos);
  EXPECT_EQ(walk.decoder->width, 0) << "a progressive frame header is never read";
}

TEST(JpegMarkerWalk, DRIAndAPP0ArePassedOverWithTheirTexts) {
  JpegBuilder b;
  b.Segment(0xE0, {'J', 'F', 'I', 'F', 0}).Segment(0xDD, {0, 4}).Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_EQ(walk.result, 0);
  // Position 0 ties down both texts and their order.
  EXPECT_EQ(walk.trace.find("APP0 Chunk ('txt' information) skipping\nDRI - Restart_marker\n"), 0u)
      << walk.trace;
}

// The zero state differs from a built table without codes: length 1 has the range 0 to 0 instead
// of 0xFFFF to 0, so code 0 lies inside it and its symbol slot holds 0. The missing tables are
// only traced, and the walk still succeeds.
TEST(JpegMarkerWalk, SOSBeforeAnyDHTLeavesTheTablesInTheirZeroState) {
  Walk walk(Scan123());
  EXPECT_EQ(walk.result, 0);
  EXPECT_NE(walk.trace.find("ERROR> No Huffman table loaded\n"), std::string::npos);
  const stHuffTable& table = walk.decoder->dcTables[0];
  EXPECT_EQ(table.firstCode[1], 0);
  EXPECT_EQ(table.lastCode[1], 0);
  EXPECT_EQ(table.symbols[256], 0);
}

// The stray 00 sits right behind a complete DQT. The walk does not search onward for the next FF,
// although a valid scan header follows.
TEST(JpegMarkerWalk, AByteOtherThanFFWhereAMarkerMustStartFails) {
  JpegBuilder b;
  b.DQT(0, Filled(1)).Raw({0x00}).Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_EQ(walk.result, -1);
  EXPECT_NE(walk.trace.find("ERROR> Bogus jpeg format\n"), std::string::npos);
}

struct EndCase {
  const char* name;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
  Bytes bytes;
};

class JpegMarkerWalkEnd : public testing::TestWithParam<EndCase> {};

TEST_P(JpegMarkerWalkEnd, FailsWithoutReadingPastTheEnd) {
  Walk walk(GetParam().bytes);
  EXPECT_EQ(walk.result, -1);
}

// Each stream ends before the walk can reach a scan header, at a different reading step. The DHT
// claims 64 bytes but has only two of its 16 counts; the DQT claims 256 and has one of 64 values;
// the frame header announces 200 components and lists none. EOI is passed over, so at the end it
// leaves nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegMarkerWalkEnd,
    testing::Values(EndCase{"EmptyStream", {}}, EndCase{"OnlyFillBytes", {0xFF, 0xFF}},
                    EndCase{"MarkerCodeWithoutLength", {0xFF, 0xE1}},
                    EndCase{"SegmentLongerThanTheStream", {0xFF, 0xE1, 0x40, 0x00, 1, 2}},
                    EndCase{"EOIAtTheEnd", {0xFF, 0xD9}},
                    EndCase{"DHTCountsPastTheEnd", {0xFF, 0xC4, 0x00, 0x40, 0x00, 5, 9}},
                    EndCase{"DQTTablesPastTheEnd", {0xFF, 0xDB, 0x01, 0x00, 0x00, 7}},
                    EndCase{"FrameEntriesPastTheEnd", {0xFF, 0xC0, 0x00, 0x11, 8, 0, 8, 0, 8, 200}}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Unlike the truncated segments above, this one succeeds. Three components would put the data 14
// bytes into a stream of 7, so the read position is held at the end.
TEST(JpegMarkerWalk, ATruncatedScanHeaderStartsTheDataAtTheEnd) {
  Walk walk({0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0x00});
  EXPECT_EQ(walk.result, 0);
  EXPECT_EQ(walk.decoder->readPos, walk.decoder.end());
}

TEST(JpegFrameHeader, FillsTheSlotsOfItsComponentIdsAndTracesThem) {
  JpegBuilder b;
  b.SOF0(17, 9, {{1, 2, 2, 0}, {2, 1, 1, 1}, {3, 1, 1, 1}});
  StreamDecoder decoder(b.bytes());
  TraceCapture capture;
  // The segment readers expect a pointer to the length field, hence the 2 bytes added to step over
  // the marker.
  EXPECT_EQ(ReadFrameHeader(decoder.get(), decoder.start() + 2), 0);
  EXPECT_EQ(capture.Text(),
            "> SOF marker\n"
            "Size:17x9 nr_components:3 (YCbCr)  precision:8\n"
            "Component:1  factor:2x2  Quantization table:0\n"
            "Component:2  factor:1x1  Quantization table:1\n"
            "Component:3  factor:1x1  Quantization table:1\n");
  EXPECT_EQ(decoder->width, 17);
  EXPECT_EQ(decoder->height, 9);
  EXPECT_EQ(decoder->components[1].H, 2u);
  EXPECT_EQ(decoder->components[1].V, 2u);
  // A component refers to the decoder's own table by address. No DQT has been read here, so the
  // binding does not depend on the table being filled.
  EXPECT_EQ(decoder->components[1].quantTable, decoder->quantTables[0]);
  EXPECT_EQ(decoder->components[3].quantTable, decoder->quantTables[1]);
  // Slots are indexed by component id and the ids here start at 1, so slot 0 stays unbound.
  EXPECT_EQ(decoder->components[0].quantTable, nullptr);
}

TEST(JpegFrameHeader, NamesTheColourSpaceByComponentCount) {
  // The backslashes keep two question marks and a closing parenthesis from being read as a
  // trigraph, which stands for a closing bracket.
  const std::pair<int, const char*> cases[] = {
      {1, "(Grayscale)"}, {2, "(\?\?\?\?)"}, {3, "(YCbCr)"}, {4, "(CYMK)"}, {5, "(\?\?\?\?)"}};
  for (const auto& [count, name] : cases) {
    std::vector<FrameComponent> components;
    for (int i = 0; i < count; ++i) components.push_back({i + 1, 1, 1, 0});
    JpegBuilder b;
    b.SOF0(8, 8, components);
    StreamDecoder decoder(b.bytes());
    TraceCapture capture;
    ReadFrameHeader(decoder.get(), decoder.start() + 2);
    EXPECT_NE(capture.Text().find(name), std::string::npos) << count;
  }
}

// The length field says 48 here. The start follows from the component count instead: 2 length
// bytes, 1 count, 2 bytes for each of 3 components and 3 closing bytes make 12, which leads to the
// 0xAB.
TEST(JpegScanHeader, DataStartsTwelveBytesAfterTheLengthFieldWhateverTheLengthSays) {
  Bytes bytes = {0xFF, 0xDA, 0x00, 0x30, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0, 0xAB};
  StreamDecoder decoder(bytes);
  TraceCapture capture;
  EXPECT_EQ(ReadScanHeader(decoder.get(), decoder.start() + 2), 0);
  EXPECT_EQ(decoder->readPos, decoder.start() + 2 + 12);
  EXPECT_EQ(capture.Text(),
            "> SOS marker\n"
            "ComponentId:1  tableAC:0 tableDC:0\n"
            "ComponentId:2  tableAC:1 tableDC:1\n"
            "ComponentId:3  tableAC:1 tableDC:1\n");
  EXPECT_EQ(decoder->components[2].acTable, &decoder->acTables[1]);
  EXPECT_EQ(decoder->components[2].dcTable, &decoder->dcTables[1]);
}

TEST(JpegHeaders, TraceTextsOfACompleteHeader) {
  const Bytes stream = BaselineStream(16, 8, 2, 1, {});
  // The header reader starts after SOI, so the stream's first two bytes are dropped.
  StreamDecoder decoder(Bytes(stream.begin() + 2, stream.end()));
  TraceCapture capture;
  EXPECT_EQ(ReadJPEGHeaders(decoder.get(), decoder->streamStart), 0);
  // The traced DHT lengths leave out the 2 bytes of the length field: 1 + 16 + 12 = 29 for DC and
  // 1 + 16 + 162 = 179 for AC.
  EXPECT_EQ(capture.Text(),
            "> DQT marker\n"
            "> SOF marker\n"
            "Size:16x8 nr_components:3 (YCbCr)  precision:8\n"
            "Component:1  factor:2x1  Quantization table:0\n"
            "Component:2  factor:1x1  Quantization table:0\n"
            "Component:3  factor:1x1  Quantization table:0\n"
            "> DHT marker (length=29)\n"
            "Huffman table DC n0\n"
            "Length of the table: 12\n"
            "< DHT marker\n"
            "> DHT marker (length=179)\n"
            "Huffman table AC n0\n"
            "Length of the table: 162\n"
            "< DHT marker\n"
            "> SOS marker\n"
            "ComponentId:1  tableAC:0 tableDC:0\n"
            "ComponentId:2  tableAC:0 tableDC:0\n"
            "ComponentId:3  tableAC:0 tableDC:0\n");
}

// Identifiers out of range: the texts, and nothing stored outside the slots.
TEST(JpegOutOfRangeIds, QuantTableIdOfFourOrMoreIsPassedOver) {
  // The low half of the byte is the id, here 5. Its 64 values still have to be stepped over, or
  // the second table's header would be looked for among them.
  Bytes payload = {0x05};
  for (int i = 0; i < 64; ++i) payload.push_back(9);
  payload.push_back(0x12);  // 16-bit precision, id 2: read as 8-bit anyway
  for (int i = 0; i < 64; ++i) payload.push_back(4);
  JpegBuilder b;
  b.Segment(0xDB, payload).Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_NE(walk.trace.find("Error - No more 4 quantization table is supported (got 5)\n"),
            std::string::npos);
  EXPECT_NE(walk.trace.find("Error - 16 bits quantization table is not supported\n"),
            std::string::npos);
  // Only slot 2 changes. Its value of 4 also shows that the table was read as single bytes in
  // spite of the precision bits.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(walk.decoder->quantTables[t][0], t == 2 ? 4.0f : 0.0f);
}

TEST(JpegOutOfRangeIds, HuffmanTableIdOfFourOrMoreIsPassedOver) {
  // 0x14 is an AC table with id 4 and two 2-bit codes. Its values 0xAA and 0xBB must be passed
  // over for the DC table behind it to be found.
  Bytes payload = {0x14, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB};
  payload.insert(payload.end(), {0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCC});
  JpegBuilder b;
  b.Segment(0xC4, payload).Raw(Scan123());
  Walk walk(b.bytes());
  EXPECT_NE(walk.trace.find("Error - No mode than 4 Huffman tables is supported\n"),
            std::string::npos);
  EXPECT_NE(walk.trace.find("Huffman table AC n4\n"), std::string::npos);
  EXPECT_EQ(walk.decoder->dcTables[1].symbols[256], 0xCC) << "the next table is read in step";
  // Slot 512 is where the first 2-bit symbol, 0xAA, would have gone had the refused table been
  // stored under one of the four ids.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(walk.decoder->acTables[t].symbols[512], 0);
}

TEST(JpegOutOfRangeIds, MoreThan1024ValuesAreTracedAndStillBuilt) {
  Bytes payload = {0x10};
  // Lengths 5 to 16 get 100 codes each, 1200 in all, which is above the traced limit.
  for (int l = 0; l < 16; ++l) payload.push_back(l < 4 ? 0 : 100);
  for (int i = 0; i < 1200; ++i) payload.push_back(static_cast<uint8_t>(i));
  JpegBuilder b;
  b.Segment(0xC4, payload).Raw(Scan123());
  Walk walk(b.bytes());
  // The message has no line break of its own, so the next text, which starts with "Huffman",
  // follows directly.
  EXPECT_NE(walk.trace.find(
                "Error - No more than 1024 bytes is allowed to describe a huffman tableHuffman"),
            std::string::npos);
  // The last value belongs to rank 99 of length 16. The payload holds i modulo 256, so it is 1199
  // - 1024 = 175.
  EXPECT_EQ(walk.decoder->acTables[0].symbols[16 * 256 + 99], static_cast<uint8_t>(1199));
}

TEST(JpegOutOfRangeIds, FrameEntriesOutOfRangeLeaveTheirComponentUndeclared) {
  JpegBuilder b;
  // The first entry has a component id without a slot and the last a quantization table id of 4.
  // The good entry stands between them to show that a bad one does not stop the loop.
  b.SOF0(8, 8, {{7, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 4}});
  StreamDecoder decoder(b.bytes());
  ReadFrameHeader(decoder.get(), decoder.start() + 2);
  EXPECT_NE(decoder->components[1].quantTable, nullptr);
  EXPECT_EQ(decoder->components[2].quantTable, nullptr);
}

TEST(JpegOutOfRangeIds, ScanSelectorsOutOfRangeBindNoTable) {
  // The high half of a selector is the DC table and the low half the AC table. 0x04 therefore
  // spoils only component 1's AC choice and 0x50 only component 2's DC choice, and the other half
  // is still bound. The third entry names component 9, which has no slot.
  Bytes bytes = {0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0x04, 2, 0x50, 9, 0x00, 0, 63, 0};
  StreamDecoder decoder(bytes);
  TraceCapture capture;
  ReadScanHeader(decoder.get(), decoder.start() + 2);
  const std::string trace = capture.Text();
  EXPECT_NE(trace.find("Error - We do not support more than 2 AC Huffman table\n"), std::string::npos);
  EXPECT_NE(trace.find("Error - We do not support more than 2 DC Huffman table\n"), std::string::npos);
  EXPECT_EQ(decoder->components[1].acTable, nullptr);
  EXPECT_EQ(decoder->components[1].dcTable, &decoder->dcTables[0]);
  EXPECT_EQ(decoder->components[2].dcTable, nullptr);
  EXPECT_EQ(decoder->components[2].acTable, &decoder->acTables[0]);
}

// The count is only reported. The data start is still worked out from it: 2 + 1 + 2 * 1 + 3 = 8
// bytes from the length field.
TEST(JpegScanHeader, OtherThanThreeComponentsIsTraced) {
  Bytes bytes = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0};
  StreamDecoder decoder(bytes);
  TraceCapture capture;
  ReadScanHeader(decoder.get(), decoder.start() + 2);
  EXPECT_NE(capture.Text().find("Error - We only support YCbCr image\n"), std::string::npos);
  EXPECT_EQ(decoder->readPos, decoder.start() + 2 + 8);
}

}  // namespace
