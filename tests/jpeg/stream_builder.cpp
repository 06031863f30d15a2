/*
 * Turns header fields, Huffman tables and coefficient blocks into the bytes of a baseline JPEG
 * stream. JpegBuilder appends marker segments to one buffer, while ScanWriter turns blocks into
 * symbols and values that BitWriter packs into stuffed bytes. BaselineStream joins the two halves,
 * so its scan data must be coded with the same tables that it declares. Header values are narrowed
 * to their field width without a check, which lets tests write odd streams.
 */
#include "stream_builder.h"

#include <gtest/gtest.h>

namespace jpegtest {

HuffDefinition StandardDCTable() {
  HuffDefinition huff;
  // One 2-bit code, five of 3 bits, then one each of 4 to 9 bits: 12 codes for the 12 categories.
  // Category 0 gets 2 bits and category 11 gets 9.
  huff.counts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t v = 0; v <= 11; ++v) huff.values.push_back(v);
  return huff;
}

HuffDefinition FullACTable() {
  HuffDefinition huff;
  const std::vector<uint8_t> shortCodes = {0x00, 0x01,              // 2 bits
                                           0x02, 0x11,              // 3 bits
                                           0x03, 0x21, 0xF0, 0x12};  // 5 bits
  huff.values = shortCodes;
  for (int run = 0; run < 16; ++run) {
    for (int size = 1; size <= 10; ++size) {
      const auto symbol = static_cast<uint8_t>(run << 4 | size);
      // Six of the short symbols also turn up in this loop. Adding them again would give them two
      // codes and break the total: 8 + 160 - 6 = 162.
      if (std::find(shortCodes.begin(), shortCodes.end(), symbol) == shortCodes.end())
        huff.values.push_back(symbol);
    }
  }
  // 162 symbols: 2 + 2 + 4 short ones, then 10 of 8 bits, 40 of 10 bits and
  // the remaining 104 of 12 bits.
  huff.counts = {0, 2, 2, 0, 4, 0, 0, 10, 0, 40, 0, 104, 0, 0, 0, 0};
  return huff;
}

JpegBuilder& JpegBuilder::SOI() { return Raw({0xFF, 0xD8}); }
JpegBuilder& JpegBuilder::EOI() { return Raw({0xFF, 0xD9}); }

JpegBuilder& JpegBuilder::Segment(uint8_t code, const Bytes& payload) {
  // The length counts its own two bytes but not the marker. A DQT payload of 65 bytes gives 67,
  // written 0x00 0x43.
  const std::size_t length = payload.size() + 2;
  Raw({0xFF, code, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  return Raw(payload);
}

// Appends the bytes as they are, with no stuffing, so scan data must already be stuffed when it
// gets here.
JpegBuilder& JpegBuilder::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

JpegBuilder& JpegBuilder::DQT(int id, const std::array<uint8_t, 64>& values) {
  Bytes payload{static_cast<uint8_t>(id)};
  payload.insert(payload.end(), values.begin(), values.end());
  return Segment(0xDB, payload);
}

JpegBuilder& JpegBuilder::SOF0(int width, int height,
                               const std::vector<FrameComponent>& components) {
  // Sample precision comes first, then height before width: 17 x 9 is written 0x00 0x09 0x00 0x11.
  Bytes payload{8,
                static_cast<uint8_t>(height >> 8),
                static_cast<uint8_t>(height),
                static_cast<uint8_t>(width >> 8),
                static_cast<uint8_t>(width),
                static_cast<uint8_t>(components.size())};
  for (const FrameComponent& c : components) {
    payload.push_back(static_cast<uint8_t>(c.id));
    payload.push_back(static_cast<uint8_t>(c.h << 4 | c.v));
    payload.push_back(static_cast<uint8_t>(c.tq));
  }
  return Segment(0xC0, payload);
}

JpegBuilder& JpegBuilder::DHT(int tableClass, int id, const HuffDefinition& huff) {
  // Class 0 is DC and 1 is AC, so AC table 1 gives 0x11. The counts and values follow unchecked,
  // even where they disagree.
  Bytes payload{static_cast<uint8_t>(tableClass << 4 | id)};
  payload.insert(payload.end(), huff.counts.begin(), huff.counts.end());
  payload.insert(payload.end(), huff.values.begin(), huff.values.end());
  return Segment(0xC4, payload);
}

JpegBuilder& JpegBuilder::SOS(const std::vector<ScanComponent>& components) {
  Bytes payload{static_cast<uint8_t>(components.size())};
  for (const ScanComponent& c : components) {
    payload.push_back(static_cast<uint8_t>(c.id));
    payload.push_back(static_cast<uint8_t>(c.dc << 4 | c.ac));
  }
  // Spectral selection 0..63 and no successive approximation, the fixed values for a baseline
  // scan.
  payload.insert(payload.end(), {0, 63, 0});
  return Segment(0xDA, payload);
}

void BitWriter::Put(uint32_t bits, int length) {
  for (int i = length - 1; i >= 0; --i) {
    pending_ = (pending_ << 1) | ((bits >> i) & 1);
    if (++pendingBits_ == 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
      // A 0xFF in the scan would otherwise read as the start of a marker. Padding from Finish
      // passes through here too, so it is stuffed as well.
      if (pending_ == 0xFF) bytes_.push_back(0x00);
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
}

// Counts through the canonical codes: one up per value, doubled at each new length. In
// StandardDCTable category 0 is 00, category 1 is 010 and category 6 is 1110.
void BitWriter::PutSymbol(const HuffDefinition& huff, uint8_t symbol) {
  uint32_t code = 0;
  std::size_t next = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < huff.counts[length - 1]; ++i, ++code, ++next) {
      if (huff.values[next] == symbol) {
        Put(code, length);
        return;
      }
    }
    code <<= 1;
  }
  // Fails the running test but writes no bits and returns, so the stream goes on without the
  // symbol.
  ADD_FAILURE() << "symbol " << int(symbol) << " has no code";
}

void BitWriter::PutValue(int value, int size) {
  if (size == 0) return;
  // Negative values are stored as value + 2^size - 1, which starts with a 0 bit: -28 in 5 bits is
  // 3, or 00011.
  Put(static_cast<uint32_t>(value >= 0 ? value : value + (1 << size) - 1), size);
}

Bytes BitWriter::Finish() {
  if (pendingBits_ > 0) Put(0xFF, 8 - pendingBits_);
  return bytes_;
}

int SizeOf(int value) {
  int magnitude = value < 0 ? -value : value;
  int size = 0;
  while (magnitude > 0) {
    ++size;
    magnitude >>= 1;
  }
  return size;
}

void ScanWriter::Block(int component, const std::array<int, 64>& zigzag) {
  // zigzag[0] is absolute, and only its difference from the component's last block is coded: 10
  // after 10 gives size 0 and no value bits.
  const int difference = zigzag[0] - previousDC_[component];
  previousDC_[component] = zigzag[0];
  const int dcSize = SizeOf(difference);
  bits_.PutSymbol(dc_, static_cast<uint8_t>(dcSize));
  bits_.PutValue(difference, dcSize);
  int run = 0;
  for (int k = 1; k < 64; ++k) {
    if (zigzag[k] == 0) {
      ++run;
      continue;
    }
    // Each 0xF0 stands for 16 zeros, since the symbol's run field holds at most 15. A run of 35
    // becomes two of them and a run of 3.
    for (; run > 15; run -= 16) bits_.PutSymbol(ac_, 0xF0);
    const int size = SizeOf(zigzag[k]);
    bits_.PutSymbol(ac_, static_cast<uint8_t>(run << 4 | size));
    bits_.PutValue(zigzag[k], size);
    run = 0;
  }
  // Trailing zeros shrink to one end-of-block symbol. A block whose last coefficient is not zero
  // gets none, as its 64 places are already filled.
  if (run > 0) bits_.PutSymbol(ac_, 0x00);
}

void ScanWriter::DCOnlyBlock(int component, int dc) {
  std::array<int, 64> zigzag{};
  zigzag[0] = dc;
  Block(component, zigzag);
}

// All three components share table 0 of each kind, and the stream ends with the scan data, without
// an EOI.
Bytes BaselineStream(int width, int height, int h, int v, const Bytes& scanData, uint8_t quant) {
  std::array<uint8_t, 64> table;
  table.fill(quant);
  JpegBuilder builder;
  builder.SOI()
      .DQT(0, table)
      .SOF0(width, height, {{1, h, v, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}})
      .DHT(0, 0, StandardDCTable())
      .DHT(1, 0, FullACTable())
      .SOS({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}})
      .Raw(scanData);
  return builder.bytes();
}

}  // namespace jpegtest
