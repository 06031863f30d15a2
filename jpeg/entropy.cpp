// The entropy-decoding side, step by step: the bit reader, Huffman symbols,
// one block with DC prediction and the blocks of one MCU. This is the
// reference procedure; fast_entropy.cpp gives the same results faster.
#include "jpeg/decoder.h"
#include "jpeg/entropy_rules.h"

namespace {

// Stands in for a table pointer that was never bound; behaves like a table
// slot that no DHT segment filled.
const stHuffTable kZeroStateTable{};

uint32_t PeekBits(const stJPEGDecoder* decoder, int n) {
  return (decoder->bitBuffer >> (decoder->bitCount - n)) & ((1u << n) - 1);
}

void ConsumeBits(stJPEGDecoder* decoder, int n) {
  decoder->bitCount -= n;
  decoder->bitBuffer &= (1u << decoder->bitCount) - 1;
}

}  // namespace

void FillBits(stJPEGDecoder* decoder, int n) {
  // No request can ask for more than a symbol's longest code; that keeps
  // the 32-bit buffer at 23 bits or fewer.
  if (n > kMaxFillBits) n = kMaxFillBits;
  const unsigned char* end = decoder->streamStart + decoder->streamLength;
  while (decoder->bitCount < n) {
    unsigned byte = 0;
    const unsigned char* pos = decoder->readPos;
    if (pos != nullptr && pos < end) {
      byte = *pos++;
      if (byte == 0xFF && pos < end && *pos == 0x00) ++pos;  // stuffed zero
      decoder->readPos = pos;
    } else {
      // Past the end of the stream the reader supplies 0 bits.
      if (decoder->padBits < kPadBitsCap) decoder->padBits += 8;
    }
    decoder->bitBuffer = (decoder->bitBuffer << 8) | byte;
    decoder->bitCount += 8;
  }
}

int ReceiveExtend(stJPEGDecoder* decoder, int n) {
  if (n < 1) return 0;
  if (n > 15) n = 15;
  FillBits(decoder, n);
  const int v = static_cast<int>(PeekBits(decoder, n));
  ConsumeBits(decoder, n);
  return Extend(v, n);
}

int DecodeSymbol(stJPEGDecoder* decoder, const stHuffTable* table) {
  for (int l = 1; l <= 16; ++l) {
    FillBits(decoder, l);
    const uint32_t code = PeekBits(decoder, l);
    if (table->firstCode[l] <= code && code <= table->lastCode[l]) {
      ConsumeBits(decoder, l);
      return table->symbols[l * 256 + ((code - table->firstCode[l]) & 0xFF)];
    }
  }
  return -1;
}

void DecodeBlock(stJPEGDecoder* decoder, int componentId) {
  if (componentId < 0 || componentId > 3) return;
  stJPEGComponent& component = decoder->components[componentId];
  const stHuffTable* dcTable = component.dcTable ? component.dcTable : &kZeroStateTable;
  const stHuffTable* acTable = component.acTable ? component.acTable : &kZeroStateTable;
  int16_t values[64] = {};

  const int dcSymbol = DecodeSymbol(decoder, dcTable);
  if (dcSymbol >= 0) {
    const int difference = DCDifferenceHasBits(dcSymbol) ? ReceiveExtend(decoder, dcSymbol) : 0;
    component.prevDC = static_cast<int16_t>(component.prevDC + difference);
    values[0] = component.prevDC;
  }

  int k = 1;
  while (k <= 63) {
    const int symbol = DecodeSymbol(decoder, acTable);
    if (symbol < 0) {
      ++k;
      continue;
    }
    const int run = symbol >> 4;
    const int size = symbol & 0x0F;
    if (size == 0) {
      if (run == 0) break;  // end of block
      if (run == 15) {
        k += 16;
        continue;
      }
      if (ConsumedPastEnd(decoder->bitCount, decoder->padBits)) break;
      continue;
    }
    k += run;
    const int value = ReceiveExtend(decoder, size);
    // A run that carries the position past the last coefficient cannot come
    // from a valid stream: the value's bits are read, the value is dropped
    // and the block ends.
    if (k > 63) break;
    values[k] = static_cast<int16_t>(value);
    ++k;
  }

  for (int i = 0; i < 64; ++i) component.coef[i] = values[kZigZagIndex[i]];
}

void DecodeMCU(stJPEGDecoder* decoder, int H, int V) {
  if (!IsValidMCUShape(H, V)) return;
  stJPEGComponent* components = decoder->components;
  for (int r = 0; r < V; ++r) {
    for (int c = 0; c < H; ++c) {
      DecodeBlock(decoder, 1);
      InverseDCT(&components[1], decoder->lumaPlane + r * 64 * H + c * 8, 8 * H);
    }
  }
  DecodeBlock(decoder, 2);
  InverseDCT(&components[2], decoder->cbPlane, 8);
  DecodeBlock(decoder, 3);
  InverseDCT(&components[3], decoder->crPlane, 8);
}
