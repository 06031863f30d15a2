// The fast MCU loop. It reads the same bit sequence as FillBits (the
// entropy-coded bytes with every stuffed zero after 0xFF dropped, then zero
// bits for ever) and applies the same rules as DecodeBlock, so it gives
// exactly the same coefficients; only the bookkeeping differs:
// - the bit buffer holds up to 64 bits and is refilled several bytes at a
//   time;
// - a Huffman code is resolved with one lookup of kLookupBits bits, taking
//   the first length that matches, exactly as the length-by-length search
//   does; longer codes fall back to that search for lengths above
//   kLookupBits; a code that matches no length consumes nothing;
// - for short AC codes the value bits are decoded in the same lookup.
#include "jpeg/fast_entropy.h"

#include <cstddef>
#include <cstring>

#include "jpeg/decoder.h"
#include "jpeg/entropy_rules.h"

namespace {

// The natural position of each zig-zag index.
constexpr struct NaturalOrder {
  uint8_t at[64 + 16];  // padded so that any k up to 79 can be looked up
  constexpr NaturalOrder() : at() {
    for (int i = 0; i < 64; ++i) at[kZigZagIndex[i]] = static_cast<uint8_t>(i);
  }
} kNaturalOrder;

struct stBitReader {
  const unsigned char* pos;
  const unsigned char* end;
  uint64_t buffer;  // the low `count` bits are unread; bits above are stale
  int count;
  int padBits;  // as stJPEGDecoder::padBits
};

// One byte of the bit sequence: the next data byte, or 0 past the end.
inline void AppendByte(stBitReader& reader) {
  unsigned byte = 0;
  if (reader.pos < reader.end) {
    byte = *reader.pos++;
    if (byte == 0xFF && reader.pos < reader.end && *reader.pos == 0x00) ++reader.pos;
  } else if (reader.padBits < kPadBitsCap) {
    reader.padBits += 8;
  }
  reader.buffer = (reader.buffer << 8) | byte;
  reader.count += 8;
}

inline bool HasNoFF(uint64_t word) {
  const uint64_t inverted = ~word;  // an 0xFF byte becomes 0x00
  return ((inverted - 0x0101010101010101ULL) & ~inverted & 0x8080808080808080ULL) == 0;
}

// Brings the buffer to at least 57 bits.
inline void Refill(stBitReader& reader) {
  if (reader.end - reader.pos >= 8) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word = (word << 8) | reader.pos[i];
    if (HasNoFF(word)) {
      const int bytes = (63 - reader.count) >> 3;  // count < 32 here: 4 to 7
      reader.buffer = (reader.buffer << (8 * bytes)) | (word >> (64 - 8 * bytes));
      reader.count += 8 * bytes;
      reader.pos += bytes;
      return;
    }
  }
  while (reader.count <= 56) AppendByte(reader);
}

inline uint32_t Peek(const stBitReader& reader, int n) {
  return static_cast<uint32_t>(reader.buffer >> (reader.count - n)) & ((1u << n) - 1);
}

// Needs at least 16 bits in the buffer.
inline int DecodeSymbolFast(stBitReader& reader, const stFastHuffTable& fast) {
  const unsigned entry = fast.lookup[Peek(reader, kLookupBits)];
  if (entry != 0) {
    reader.count -= static_cast<int>(entry >> 8);
    return static_cast<int>(entry & 0xFF);
  }
  const stHuffTable* table = fast.table;
  for (int l = kLookupBits + 1; l <= 16; ++l) {
    const uint32_t code = Peek(reader, l);
    if (table->firstCode[l] <= code && code <= table->lastCode[l]) {
      reader.count -= l;
      return table->symbols[l * 256 + ((code - table->firstCode[l]) & 0xFF)];
    }
  }
  return -1;
}

inline int ReceiveExtendFast(stBitReader& reader, int n) {
  const int v = static_cast<int>(Peek(reader, n));
  reader.count -= n;
  return Extend(v, n);
}

void DecodeBlockFast(stBitReader& reader, stJPEGComponent& component, const stFastHuffTable& dc,
                     const stFastHuffTable& ac) {
  int16_t* coef = component.coef;
  std::memset(coef, 0, sizeof(component.coef));

  if (reader.count < 32) Refill(reader);
  const int dcSymbol = DecodeSymbolFast(reader, dc);
  if (dcSymbol >= 0) {
    // At least 16 bits remain after a code: enough for the value bits.
    const int difference = DCDifferenceHasBits(dcSymbol) ? ReceiveExtendFast(reader, dcSymbol) : 0;
    component.prevDC = static_cast<int16_t>(component.prevDC + difference);
    coef[0] = component.prevDC;
  }

  int k = 1;
  while (k <= 63) {
    if (reader.count < 32) Refill(reader);
    const int32_t combined = ac.acValue[Peek(reader, kLookupBits)];
    if (combined != 0) {
      reader.count -= combined & 0xFF;
      k += (combined >> 8) & 0x0F;
      if (k > 63) break;  // the run left the block: the value is dropped
      coef[kNaturalOrder.at[k]] = static_cast<int16_t>(combined >> 16);
      ++k;
      continue;
    }
    const int symbol = DecodeSymbolFast(reader, ac);
    if (symbol < 0) {
      ++k;
      continue;
    }
    const int run = symbol >> 4;
    const int size = symbol & 0x0F;
    if (size == 0) {
      if (run == 0) break;
      if (run == 15) {
        k += 16;
        continue;
      }
      if (ConsumedPastEnd(reader.count, reader.padBits)) break;
      continue;
    }
    k += run;
    const int value = ReceiveExtendFast(reader, size);
    if (k > 63) break;
    coef[kNaturalOrder.at[k]] = static_cast<int16_t>(value);
    ++k;
  }
}

}  // namespace

void BuildFastHuffTable(const stHuffTable* table, stFastHuffTable* fast) {
  fast->table = table;
  for (uint32_t v = 0; v < (1u << kLookupBits); ++v) {
    fast->lookup[v] = 0;
    fast->acValue[v] = 0;
    for (int l = 1; l <= kLookupBits; ++l) {
      const uint32_t code = v >> (kLookupBits - l);
      if (table->firstCode[l] <= code && code <= table->lastCode[l]) {
        const unsigned symbol = table->symbols[l * 256 + ((code - table->firstCode[l]) & 0xFF)];
        fast->lookup[v] = static_cast<uint16_t>((l << 8) | symbol);
        const int run = static_cast<int>(symbol >> 4);
        const int size = static_cast<int>(symbol & 0x0F);
        if (size != 0 && l + size <= kLookupBits) {
          const int bits = static_cast<int>((v >> (kLookupBits - l - size)) & ((1u << size) - 1));
          const uint32_t value = static_cast<uint32_t>(Extend(bits, size));
          fast->acValue[v] = static_cast<int32_t>((value << 16) | (run << 8) | (l + size));
        }
        break;
      }
    }
  }
}

void DecodeScanFast(stJPEGDecoder* decoder) {
  const int H = static_cast<int>(decoder->components[1].H);
  const int V = static_cast<int>(decoder->components[1].V);
  const int width = decoder->width;
  const int height = decoder->height;

  static const stHuffTable kZeroStateTable{};
  stFastHuffTable dcTables[4];
  stFastHuffTable acTables[4];
  for (int id = 1; id <= 3; ++id) {
    const stJPEGComponent& component = decoder->components[id];
    BuildFastHuffTable(component.dcTable ? component.dcTable : &kZeroStateTable, &dcTables[id]);
    BuildFastHuffTable(component.acTable ? component.acTable : &kZeroStateTable, &acTables[id]);
  }

  stBitReader reader{};
  reader.end = decoder->streamStart + decoder->streamLength;
  reader.pos = decoder->readPos ? decoder->readPos : reader.end;

  stJPEGComponent* components = decoder->components;
  for (int y = 0; y < height; y += 8 * V) {
    for (int x = 0; x < width; x += 8 * H) {
      decoder->mcuOut = decoder->pixels + (static_cast<std::size_t>(y) * width + x) * 3;
      for (int r = 0; r < V; ++r) {
        for (int c = 0; c < H; ++c) {
          DecodeBlockFast(reader, components[1], dcTables[1], acTables[1]);
          InverseDCT(&components[1], decoder->lumaPlane + r * 64 * H + c * 8, 8 * H);
        }
      }
      DecodeBlockFast(reader, components[2], dcTables[2], acTables[2]);
      InverseDCT(&components[2], decoder->cbPlane, 8);
      DecodeBlockFast(reader, components[3], dcTables[3], acTables[3]);
      InverseDCT(&components[3], decoder->crPlane, 8);
      StoreMCU(decoder, H, V, x, y, width, height);
    }
  }
}
