// The entropy-decoding side: bit reader, ReceiveExtend, Huffman symbols and
// whole blocks, including damaged and exhausted streams.
#include <gtest/gtest.h>

#include <string>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "stream_builder.h"

using namespace jpegtest;

namespace {

// Bits written as a string of '0' and '1', padded with 1 bits.
Bytes BitsOf(const std::string& bits) {
  BitWriter writer;
  for (char c : bits) writer.Put(c == '1', 1);
  return writer.Finish();
}

struct StuffingCase {
  const char* name;
  friend void PrintTo(const StuffingCase& c, std::ostream* os) { *os << c.name; }
  Bytes stream;
  uint32_t firstSixteenBits;
  int bytesRead;
};

class JpegBitReader : public testing::TestWithParam<StuffingCase> {};

TEST_P(JpegBitReader, ReadsDataBytesDroppingStuffedZeros) {
  const StuffingCase& c = GetParam();
  StreamDecoder decoder(c.stream);
  FillBits(decoder.get(), 16);
  EXPECT_EQ(decoder->bitCount, 16);
  EXPECT_EQ(decoder->bitBuffer, c.firstSixteenBits);
  EXPECT_EQ(decoder->readPos - decoder.start(), c.bytesRead);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegBitReader,
    testing::Values(StuffingCase{"FF00IsOneDataByteFF", {0xFF, 0x00, 0x12}, 0xFF12, 3},
                    StuffingCase{"FFD0IsTwoDataBytes", {0xFF, 0xD0, 0x12}, 0xFFD0, 2},
                    StuffingCase{"TwoStuffedBytes", {0xFF, 0x00, 0xFF, 0x00}, 0xFFFF, 4},
                    StuffingCase{"FFAtTheEndIsData", {0x12, 0xFF}, 0x12FF, 2},
                    StuffingCase{"ZeroBitsPastTheEnd", {0xAB}, 0xAB00, 1},
                    StuffingCase{"EmptyStream", {}, 0x0000, 0}),
    [](const testing::TestParamInfo<StuffingCase>& info) { return std::string(info.param.name); });

TEST(JpegBitReader, NeverMovesPastTheEndAndCountsTheZerosItSupplies) {
  StreamDecoder decoder({0xAB});
  for (int i = 0; i < 100; ++i) {
    decoder->bitCount = 0;
    FillBits(decoder.get(), 16);
  }
  EXPECT_EQ(decoder->readPos, decoder.end());
  EXPECT_GT(decoder->padBits, 16);
}

TEST(JpegBitReader, RefillsOnlyWhatIsAsked) {
  StreamDecoder decoder({0x12, 0x34, 0x56});
  FillBits(decoder.get(), 3);
  EXPECT_EQ(decoder->bitCount, 8);
  FillBits(decoder.get(), 8);
  EXPECT_EQ(decoder->bitCount, 8);
  FillBits(decoder.get(), 9);
  EXPECT_EQ(decoder->bitCount, 16);
  EXPECT_EQ(decoder->bitBuffer, 0x1234u);
}

struct ExtendCase {
  const char* name;
  friend void PrintTo(const ExtendCase& c, std::ostream* os) { *os << c.name; }
  int size;
  std::string bits;
  int value;
};

class JpegReceiveExtend : public testing::TestWithParam<ExtendCase> {};

TEST_P(JpegReceiveExtend, GivesTheSignedValueOfItsBits) {
  const ExtendCase& c = GetParam();
  StreamDecoder decoder(BitsOf(c.bits + "1101"));
  EXPECT_EQ(ReceiveExtend(decoder.get(), c.size), c.value);
  EXPECT_EQ(ReceiveExtend(decoder.get(), 4), 13) << "exactly size bits are consumed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegReceiveExtend,
    testing::Values(ExtendCase{"Size3Bits010IsMinus5", 3, "010", -5},
                    ExtendCase{"Size3Bits110Is6", 3, "110", 6},
                    ExtendCase{"Size1Bit1Is1", 1, "1", 1},
                    ExtendCase{"Size1Bit0IsMinus1", 1, "0", -1},
                    ExtendCase{"Size11Top", 11, "11111111111", 2047},
                    ExtendCase{"Size11Bottom", 11, "00000000000", -2047},
                    ExtendCase{"Size15Top", 15, "111111111111111", 32767},
                    ExtendCase{"Size15Bottom", 15, "000000000000000", -32767},
                    ExtendCase{"Size15Middle", 15, "100000000000000", 16384}),
    [](const testing::TestParamInfo<ExtendCase>& info) { return std::string(info.param.name); });

// L1 = 0, L2 = 1, L3 = 5: codes 00, then 010 to 110.
std::unique_ptr<stHuffTable> SmallTable() {
  auto table = std::make_unique<stHuffTable>();
  const unsigned char counts[16] = {0, 1, 5};
  const unsigned char values[6] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65};
  BuildHuffTable(counts, values, table.get());
  return table;
}

struct SymbolCase {
  const char* name;
  friend void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.name; }
  std::string bits;
  int symbol;
  int consumed;
};

class JpegSymbol : public testing::TestWithParam<SymbolCase> {};

TEST_P(JpegSymbol, DecodesTheFirstLengthThatMatches) {
  const SymbolCase& c = GetParam();
  const auto table = SmallTable();
  // The bits under test, then a 16-bit marker pattern to find the position.
  StreamDecoder decoder(BitsOf(c.bits + std::string(16 - c.bits.size(), '1')));
  EXPECT_EQ(DecodeSymbol(decoder.get(), table.get()), c.symbol);
  std::string next;
  for (int i = 0; i < 4; ++i) next += ReceiveExtend(decoder.get(), 1) > 0 ? '1' : '0';
  EXPECT_EQ(next, (c.bits.substr(c.consumed) + "1111").substr(0, 4)) << "consumed exactly the code";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegSymbol,
    testing::Values(SymbolCase{"TwoBitCode", "00", 0x10, 2},
                    SymbolCase{"FirstThreeBitCode", "010", 0x21, 3},
                    SymbolCase{"LastThreeBitCode", "110", 0x65, 3},
                    SymbolCase{"NoCodeMatchesAndNothingIsConsumed", "111", -1, 0}),
    [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

TEST(JpegSymbol, ZeroStateTableKnowsOnlyTheOneBitCodeZero) {
  StreamDecoder decoder(BitsOf("01"));
  const stHuffTable* table = &decoder->dcTables[0];
  EXPECT_EQ(DecodeSymbol(decoder.get(), table), 0);
  EXPECT_EQ(DecodeSymbol(decoder.get(), table), -1);
  EXPECT_EQ(DecodeSymbol(decoder.get(), table), -1) << "the 1 bit stays unread";
}

// A decoder whose component 1 uses the standard DC table and the given AC
// table, reading `data`.
class BlockDecoder {
 public:
  BlockDecoder(const Bytes& data, const HuffDefinition& ac) : decoder_(data) {
    const HuffDefinition dc = StandardDCTable();
    BuildHuffTable(dc.counts.data(), dc.values.data(), &decoder_->dcTables[0]);
    BuildHuffTable(ac.counts.data(), ac.values.data(), &decoder_->acTables[0]);
    decoder_->components[1].dcTable = &decoder_->dcTables[0];
    decoder_->components[1].acTable = &decoder_->acTables[0];
  }
  // Decodes one block; returns its coefficients in zig-zag order.
  std::array<int, 64> Block() {
    DecodeBlock(decoder_.get(), 1);
    std::array<int, 64> zigzag;
    for (int i = 0; i < 64; ++i) zigzag[kZigZagIndex[i]] = decoder_->components[1].coef[i];
    return zigzag;
  }
  stJPEGComponent& component() { return decoder_->components[1]; }
  stJPEGDecoder* get() { return decoder_.get(); }

 private:
  StreamDecoder decoder_;
};

std::array<int, 64> ZigZag(std::initializer_list<std::pair<int, int>> entries) {
  std::array<int, 64> out{};
  for (auto [k, v] : entries) out[k] = v;
  return out;
}

TEST(JpegBlock, DCCategoryThreeWithBits010IsADifferenceOfMinus5) {
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 3);
  bits.Put(0b010, 3);
  bits.PutSymbol(FullACTable(), 0x00);
  bits.PutSymbol(StandardDCTable(), 3);
  bits.Put(0b110, 3);
  bits.PutSymbol(FullACTable(), 0x00);
  BlockDecoder decoder(bits.Finish(), FullACTable());
  decoder.component().prevDC = 10;
  EXPECT_EQ(decoder.Block()[0], 5);
  EXPECT_EQ(decoder.component().prevDC, 5);
  EXPECT_EQ(decoder.Block()[0], 11);
}

TEST(JpegBlock, DCSymbolZeroRepeatsThePreviousValue) {
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 0);
  bits.PutSymbol(FullACTable(), 0x00);
  BlockDecoder decoder(bits.Finish(), FullACTable());
  decoder.component().prevDC = -40;
  EXPECT_EQ(decoder.Block(), ZigZag({{0, -40}}));
}

TEST(JpegBlock, NoDCSymbolLeavesValueZeroAndThePredictor) {
  // The standard DC table has no code 111111111.
  BlockDecoder decoder(BitsOf("1111111111111111"), FullACTable());
  decoder.component().prevDC = 40;
  EXPECT_EQ(decoder.Block()[0], 0);
  EXPECT_EQ(decoder.component().prevDC, 40);
}

TEST(JpegBlock, DCDifferencesWrapInSixteenBits) {
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 11);
  bits.PutValue(2047, 11);
  bits.PutSymbol(FullACTable(), 0x00);
  BlockDecoder decoder(bits.Finish(), FullACTable());
  decoder.component().prevDC = 32000;
  EXPECT_EQ(decoder.Block()[0], static_cast<int16_t>(32000 + 2047));
}

TEST(JpegBlock, DCCategoryAbove15ReadsNoBitsAndKeepsThePredictor) {
  HuffDefinition dc{{1}, {16}};  // code 0 stands for category 16
  StreamDecoder stream(BitsOf("0" "00" "0"));
  BuildHuffTable(dc.counts.data(), dc.values.data(), &stream->dcTables[0]);
  const HuffDefinition ac = FullACTable();
  BuildHuffTable(ac.counts.data(), ac.values.data(), &stream->acTables[0]);
  stream->components[1].dcTable = &stream->dcTables[0];
  stream->components[1].acTable = &stream->acTables[0];
  stream->components[1].prevDC = 7;
  DecodeBlock(stream.get(), 1);
  EXPECT_EQ(stream->components[1].coef[0], 7);
  EXPECT_EQ(stream->components[1].coef[1], 0) << "the AC part starts right after the code";
  EXPECT_EQ(stream->bitCount, 5);
}

struct ACCase {
  const char* name;
  friend void PrintTo(const ACCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::pair<uint8_t, int>> symbols;  // (symbol, value for size > 0)
  std::array<int, 64> expected;
};

class JpegACSymbols : public testing::TestWithParam<ACCase> {};

TEST_P(JpegACSymbols, PlaceValuesInZigZagOrder) {
  const ACCase& c = GetParam();
  const HuffDefinition ac = FullACTable();
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 0);
  for (auto [symbol, value] : c.symbols) {
    bits.PutSymbol(ac, symbol);
    bits.PutValue(value, symbol & 0x0F);
  }
  // A second block follows, to show the first one ended where it should.
  bits.PutSymbol(StandardDCTable(), 2);
  bits.PutValue(3, 2);
  bits.PutSymbol(ac, 0x00);
  BlockDecoder decoder(bits.Finish(), ac);
  EXPECT_EQ(decoder.Block(), c.expected);
  EXPECT_EQ(decoder.Block(), ZigZag({{0, 3}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegACSymbols,
    testing::Values(
        ACCase{"EndOfBlockAtOnce", {{0x00, 0}}, {}},
        ACCase{"Run2Size1WithBit1", {{0x21, 1}, {0x00, 0}}, ZigZag({{3, 1}})},
        ACCase{"Run2Size1WithBit0", {{0x21, -1}, {0x00, 0}}, ZigZag({{3, -1}})},
        ACCase{"ZeroRunOf16StoresNothing", {{0xF0, 0}, {0x01, 1}, {0x00, 0}}, ZigZag({{17, 1}})},
        ACCase{"LastPositionEndsTheBlockWithoutEOB",
               {{0xF0, 0}, {0xF0, 0}, {0xF0, 0}, {0xE3, -7}},
               ZigZag({{63, -7}})},
        ACCase{"RunPastTheLastPositionDropsTheValue",
               {{0xF0, 0}, {0xF0, 0}, {0xF0, 0}, {0xF1, 1}},
               {}},
        ACCase{"ZeroRunsPastTheEndStopTheBlock",
               {{0x05, 20}, {0xF0, 0}, {0xF0, 0}, {0xF0, 0}, {0xF0, 0}},
               ZigZag({{1, 20}})}),
    [](const testing::TestParamInfo<ACCase>& info) { return std::string(info.param.name); });

// An AC table with the size-0 symbol 0x10 at code 0, EOB at 10 and 0x01 at
// 110: a stream's zero bits stand for a symbol that changes nothing.
HuffDefinition ChangesNothingTable() { return HuffDefinition{{1, 1, 1}, {0x10, 0x00, 0x01}}; }

TEST(JpegChangesNothing, InsideTheStreamTheSymbolChangesNothing) {
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 0);
  bits.Put(0b0, 1);    // 0x10
  bits.Put(0b0, 1);    // 0x10
  bits.Put(0b1101, 4);  // 0x01, value 1
  bits.Put(0b0, 1);    // 0x10
  bits.Put(0b10, 2);   // EOB
  bits.Put(0xFF, 8);
  BlockDecoder decoder(bits.Finish(), ChangesNothingTable());
  EXPECT_EQ(decoder.Block(), ZigZag({{1, 1}}));
}

TEST(JpegChangesNothing, PastTheEndOfTheStreamTheSymbolEndsTheBlock) {
  BitWriter bits;
  bits.PutSymbol(StandardDCTable(), 2);
  bits.PutValue(-2, 2);
  bits.Put(0b1101, 4);  // 0x01, value 1
  bits.Put(0, 7);       // 0x10 seven times, and the stream ends on a byte
  BlockDecoder decoder(bits.Finish(), ChangesNothingTable());
  EXPECT_EQ(decoder.Block(), ZigZag({{0, -2}, {1, 1}}));
  // From here on every bit is a zero past the end: DC category 0, then 0x10.
  for (int i = 0; i < 1000; ++i) decoder.Block();
  EXPECT_EQ(decoder.Block(), ZigZag({{0, -2}}));
}

TEST(JpegNoSymbol, UnmatchedCodesAdvanceOnePositionAndConsumeNothing) {
  // The zero-state AC table matches nothing in a run of 1 bits.
  StreamDecoder decoder({0xFF, 0xFF, 0xFF});
  decoder->components[1].dcTable = &decoder->dcTables[0];
  decoder->components[1].acTable = &decoder->acTables[0];
  DecodeBlock(decoder.get(), 1);
  for (int16_t c : decoder->components[1].coef) EXPECT_EQ(c, 0);
  EXPECT_EQ(ReceiveExtend(decoder.get(), 8), 0xFF) << "no bit was consumed";
}

TEST(JpegBlock, UnboundTablesActLikeZeroStateTables) {
  StreamDecoder decoder({0x7F});
  decoder->components[2].prevDC = 9;
  DecodeBlock(decoder.get(), 2);
  EXPECT_EQ(decoder->components[2].coef[0], 9);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(decoder->components[2].coef[i], 0);
}

}  // namespace
