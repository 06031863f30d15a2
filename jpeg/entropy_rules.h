#pragma once
// Rules that the plain and the fast entropy decoders share, so that both
// give the same results for every input, damaged ones included.

// The largest request FillBits serves: the longest Huffman code.
constexpr int kMaxFillBits = 16;

// padBits stops growing here; any value above the largest bit buffer (64)
// keeps ConsumedPastEnd exact.
constexpr int kPadBitsCap = 128;

// T.81 EXTEND of the n-bit value v (1 <= n <= 15).
inline int Extend(int v, int n) { return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v; }

// A DC category above 15 cannot come from a baseline encoder; such a
// symbol reads no extra bits and leaves the predictor as it is (a
// difference of 0), so ReceiveExtend is never asked for more than 15 bits.
inline bool DCDifferenceHasBits(int category) { return category >= 1 && category <= 15; }

// The bit reader appends zero bits past the end of the stream. After a
// symbol has been consumed, the bits it came from reached past the end
// exactly when fewer bits are left in the buffer than zeros were appended.
//
// An AC symbol with size 0 and a run of 1 to 14 changes nothing. Inside the
// stream every such symbol consumes stream bits, so it cannot repeat for
// ever; once its bits come from the zeros past the end it would, so there
// it ends the block.
inline bool ConsumedPastEnd(int bitCount, int padBits) { return bitCount < padBits; }

// The MCU holds H x V luma blocks in a 256-sample plane.
inline bool IsValidMCUShape(int H, int V) { return H >= 1 && V >= 1 && H * V <= 4; }
