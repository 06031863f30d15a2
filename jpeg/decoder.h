#pragma once
// The JPEG decoder: baseline, Huffman-coded, three-component YCbCr streams
// held in memory, decoded to RGB.
//
// Data flow of the plain procedure: DecodeJPEGPlain -> ReadJPEGHeaders
// (markers.cpp: segment readers and table builds) -> DecodeImagePlain
// (decoder.cpp: the MCU loop) -> DecodeMCU / DecodeBlock (entropy.cpp: bit
// reader and Huffman symbols) -> InverseDCT (idct.cpp) -> StoreMCU /
// YCbCrToRGB (colour.cpp).
//
// DecodeJPEG and DecodeJPEGToRGBA take the same header walk, then the fast
// loop (fast_entropy.cpp: table-driven decoding of a strip of MCUs at a
// time, each block transformed as it is decoded; fast_pixels.cpp: the
// strip's lines converted in long runs), with exact SSE2 and AVX2 kernels
// (pixels_sse2.cpp, pixels_avx2.cpp) chosen at run time.
#include <cstddef>
#include <cstdint>

// Decodes the stream [data, data + length). On success writes a new RGB
// buffer (width x height x 3 bytes, rows top to bottom, released by the
// caller with delete[]) and the size to the out-values and returns 1. When
// the header cannot be decoded returns 0 and leaves the out-values alone.
int DecodeJPEG(const unsigned char* data, int length, unsigned char** pixelsOut, int* widthOut,
               int* heightOut);

// The same as DecodeJPEG, but runs the entropy decoding step by step as the
// plain procedure (bit-at-a-time code search, DecodeMCU then StoreMCU for
// every MCU). It gives exactly DecodeJPEG's pixels for every input; tests
// and benchmarks use it as the reference for the fast path.
int DecodeJPEGPlain(const unsigned char* data, int length, unsigned char** pixelsOut,
                    int* widthOut, int* heightOut);

// The same decoding as DecodeJPEG, straight into packed 32-bit pixels: each
// pixel is red << 24 | green << 16 | blue << 8 | 0xFF, with the R, G, B
// that DecodeJPEG gives. Succeeds and fails exactly where DecodeJPEG does
// (given memory for the buffer); the buffer (width x height words, rows top
// to bottom) is allocated with new[] and released by the caller with
// delete[].
int DecodeJPEGToRGBA(const unsigned char* data, int length, uint32_t** pixelsOut, int* widthOut,
                     int* heightOut);

// The two word layouts of 32-bit pixels: RGBA is red << 24 | green << 16 |
// blue << 8 | 0xFF, ARGB is 0xFF << 24 | red << 16 | green << 8 | blue.
enum class JPEGWordOrder { RGBA, ARGB };

// Memory for an image of width x height 32-bit pixels in the given word
// order: row r starts at base + r * pitch bytes. A null base declines the
// image.
struct stJPEGTarget {
  uint32_t* base = nullptr;
  std::ptrdiff_t pitch = 0;
  JPEGWordOrder order = JPEGWordOrder::RGBA;
};
using JPEGTargetFn = stJPEGTarget (*)(void* context, int width, int height);

// The same decoding as DecodeJPEGToRGBA, into memory the caller provides:
// once the header is read and the image found decodable, acquire(context,
// width, height) gives the target (a pitch of at least width x 4, a
// multiple of 4). Returns 1 with every pixel of the image written, and no
// byte between or after the rows; 0 when the header cannot be decoded or
// the target is declined or too narrow (then nothing is written). The
// width and height are written to the out-values on success.
int DecodeJPEGInto(const unsigned char* data, int length, JPEGTargetFn acquire, void* context,
                   int* widthOut, int* heightOut);

// Images larger than this in either dimension, or with more pixels than
// kMaxJPEGPixels, are refused like a header that cannot be decoded, so a few
// hostile bytes cannot ask for gigabytes.
constexpr int kMaxJPEGDimension = 16384;
constexpr long long kMaxJPEGPixels = 1LL << 28;

// One Huffman decoding table (canonical codes). A zero-filled table is the
// "zero state": the one-bit code 0 stands for symbol 0 and nothing else
// matches.
struct stHuffTable {
  uint8_t counts[17];      // codes of each length 1..16 (index 0 unused)
  uint16_t firstCode[17];  // smallest code of each length, 0xFFFF when none
  uint16_t lastCode[17];   // largest code of each length, 0 when none
  uint8_t symbols[65536];  // [length * 256 + rank]
};

// One component's parameters and its current block.
struct stJPEGComponent {
  uint32_t H;                // horizontal sampling factor
  uint32_t V;                // vertical sampling factor
  float* quantTable;         // one of the decoder's quantTables
  stHuffTable* acTable;      // one of the decoder's acTables
  stHuffTable* dcTable;      // one of the decoder's dcTables
  int16_t prevDC;            // DC value of the previous block
  int16_t coef[64];          // quantized coefficients, natural order
};

// The whole state of one decoding.
struct stJPEGDecoder {
  unsigned char* pixels;              // output RGB buffer
  int width;                          // samples per line
  int height;                         // number of lines
  const unsigned char* streamStart;   // first byte after SOI
  int streamLength;                   // bytes from streamStart to the end
  const unsigned char* readPos;       // next unread entropy-coded byte
  uint32_t bitBuffer;                 // bit reservoir (low bitCount bits)
  int bitCount;                       // valid bits in bitBuffer
  stJPEGComponent components[4];      // indexed by component id
  float quantTables[4][64];           // natural order, IDCT scale folded in
  stHuffTable dcTables[4];
  stHuffTable acTables[4];
  unsigned char lumaPlane[256];       // 8H x 8V, row stride 8H
  unsigned char crPlane[64];          // 8 x 8
  unsigned char cbPlane[64];          // 8 x 8
  unsigned char* mcuOut;              // current MCU's top-left pixel

  // Zero bits the bit reader has supplied past the end of the stream
  // (capped at 128, which is more than any bit buffer holds). While
  // bitCount < padBits, some of the bits consumed lay past the end.
  int padBits;
};

// The zig-zag index of each natural position (row * 8 + column).
inline constexpr uint8_t kZigZagIndex[64] = {
    0,  1,  5,  6,  14, 15, 27, 28,  //
    2,  4,  7,  13, 16, 26, 29, 42,  //
    3,  8,  12, 17, 25, 30, 41, 43,  //
    9,  11, 18, 24, 31, 40, 44, 53,  //
    10, 19, 23, 32, 39, 45, 52, 54,  //
    20, 22, 33, 38, 46, 51, 55, 60,  //
    21, 34, 37, 47, 50, 56, 59, 61,  //
    35, 36, 48, 49, 57, 58, 62, 63,  //
};
// The inverse-DCT scale factors folded into the quantization tables.
extern const double kIDCTScale[8];

// --- Header side (markers.cpp) ---------------------------------------------
// Each reader gets a pointer to a segment's two-byte length field. Bytes at
// or past streamStart + streamLength are never read; wherever a segment
// runs past the end of the input, the missing bytes count as 0.
int ReadJPEGHeaders(stJPEGDecoder* decoder, const unsigned char* position);
int ReadFrameHeader(stJPEGDecoder* decoder, const unsigned char* segment);
int ReadQuantTables(stJPEGDecoder* decoder, const unsigned char* segment);
int ReadHuffmanTables(stJPEGDecoder* decoder, const unsigned char* segment);
int ReadScanHeader(stJPEGDecoder* decoder, const unsigned char* segment);
// 64 bytes in zig-zag order -> one table of 64 floats in natural order.
void BuildQuantTable(float* table, const unsigned char* values);
// 16 counts (L1..L16) and the values that follow them -> one table. Reads
// as many values as the counts add up to (at most 16 x 255).
void BuildHuffTable(const unsigned char* counts, const unsigned char* values, stHuffTable* table);

// --- Image side (decoder.cpp, entropy.cpp) ---------------------------------
// The MCU loop. Returns 0; -1 when the pixel buffer cannot be allocated.
int DecodeImage(stJPEGDecoder* decoder);
// The MCU loop of the plain procedure (DecodeMCU, StoreMCU per MCU).
int DecodeImagePlain(stJPEGDecoder* decoder);
void DecodeMCU(stJPEGDecoder* decoder, int H, int V);
void DecodeBlock(stJPEGDecoder* decoder, int componentId);
void FillBits(stJPEGDecoder* decoder, int n);
int ReceiveExtend(stJPEGDecoder* decoder, int n);
// One Huffman symbol (0..255) with the given table, or -1 when no code of
// length 1 to 16 matches (then no bit is consumed).
int DecodeSymbol(stJPEGDecoder* decoder, const stHuffTable* table);

// --- Pixels (idct.cpp, colour.cpp) -----------------------------------------
void InverseDCT(const stJPEGComponent* component, unsigned char* destination, int stride);
void YCbCrToRGB(int Y, int Cr, int Cb, int* R, int* G, int* B);
void StoreMCU(stJPEGDecoder* decoder, int H, int V, int x, int y, int width, int height);
