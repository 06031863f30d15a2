#pragma once
// The fast MCU loop: the same entropy decoding as entropy.cpp (same bits,
// same symbols, same rules for unmatched codes and for the end of the
// stream), with a 64-bit bit buffer and table-driven Huffman decoding.
#include <cstdint>

struct stJPEGDecoder;
struct stHuffTable;

// Bits of lookahead the decoding tables resolve at once.
constexpr int kLookupBits = 9;

// Decoding tables derived from one stHuffTable.
struct stFastHuffTable {
  const stHuffTable* table;
  // For each lookahead value: (length << 8) | symbol for the first code
  // length up to kLookupBits that matches, 0 when none does.
  uint16_t lookup[1 << kLookupBits];
  // For AC tables: when a code with a size S > 0 and its S value bits all
  // fit in the lookahead, (value << 16) | (run << 8) | (code length + S);
  // 0 otherwise.
  int32_t acValue[1 << kLookupBits];
};

void BuildFastHuffTable(const stHuffTable* table, stFastHuffTable* fast);

// Runs the MCU loop over the whole image; the caller has checked the header,
// allocated the pixels and reset the predictors.
void DecodeScanFast(stJPEGDecoder* decoder);
