#pragma once
// The bit reader and the packed geometry records that several tags share:
// RECT, MATRIX and CXFORMWITHALPHA.
//
// SWF packs these records as bit fields, most significant bit first, with
// widths the record announces itself. Every reader here takes the end of the
// bytes it may read: a field that would run past it is never read, so a
// record cut short by a damaged tag cannot make a reader leave its body.
#include <cstdint>

// Reads `count` (0..31) bits, most significant first, starting at bit
// 7 - bitOffset of *data. The value is right-aligned with zeros above.
// Returns the whole bytes advanced and leaves bitOffset (0..7) at the bits
// used of the new current byte. Bits at or past `end` read as 0 and are never
// touched; callers that must know use BitsFit first.
int ReadBits(const uint8_t* data, const uint8_t* end, uint32_t& value, int count, int& bitOffset);

// True when `count` bits starting at bit `bitOffset` of *data lie before `end`.
bool BitsFit(const uint8_t* data, const uint8_t* end, int bitOffset, long long count);

// Two's complement: a field of `bits` bits (0..32) whose top bit is set is
// negative. A field of width 0 is 0.
int32_t SignExtend(uint32_t value, int bits);

// A bounded reader of consecutive bit fields. A field is read only when it
// fits before `end`; `ok` drops to false at the first one that does not,
// and every later field then reads as 0.
struct BitCursor {
  const uint8_t* pos;
  const uint8_t* end;
  int offset = 0;  // bits used of *pos
  bool ok = true;

  uint32_t UB(int bits);
  int32_t SB(int bits) { return SignExtend(UB(bits), bits); }
  // Bytes from `start` to here, a partly used byte counted whole.
  int Consumed(const uint8_t* start) const {
    return static_cast<int>(pos - start) + (offset ? 1 : 0);
  }
};

// RECT: the stage and shape bounds, in twips.
struct stRect {
  int Nbits = 0;
  int Xmin = 0;
  int Xmax = 0;
  int Ymin = 0;
  int Ymax = 0;
};

// MATRIX. The scale and rotate fields are valid only while their flag is 1.
struct stMatrix {
  int HasScale = 0;
  int NScaleBits = 0;
  float ScaleX = 0.0f;
  float ScaleY = 0.0f;
  int HasRotate = 0;
  int NRotateBits = 0;
  float RotateSkew0 = 0.0f;
  float RotateSkew1 = 0.0f;
  int NTranslateBits = 0;
  int TranslateX = 0;
  int TranslateY = 0;
};

// Colour transform with alpha. A default-made one is the identity: both
// flags and Nbits 0, multipliers 1.0, addends 0.
struct stCXForm {
  int HasMultTerms = 0;
  int HasAddTerms = 0;
  int Nbits = 0;
  float RedMultTerm = 1.0f;
  float GreenMultTerm = 1.0f;
  float BlueMultTerm = 1.0f;
  float AlphaMultTerm = 1.0f;
  int RedAddTerm = 0;
  int GreenAddTerm = 0;
  int BlueAddTerm = 0;
  int AlphaAddTerm = 0;

  // r = this transform followed by p: per channel
  //   mult = this.mult * p.mult,
  //   add  = trunc(this.add * p.mult) + p.add  (cut toward zero),
  // flags or-ed together, Nbits 0.
  stCXForm& Compose(stCXForm& r, const stCXForm& p) const;
};

// The copy playback uses: flags, multipliers and addends (Nbits is not copied).
void CopyCXForm(stCXForm& dst, const stCXForm& src);

// Each packed-record reader starts at a byte boundary and returns the bytes
// the record takes, a partly used last byte counted whole. When the record
// does not fit before `end` it returns 0 and leaves the record untouched.
int ReadRect(const uint8_t* data, const uint8_t* end, stRect& rect);
int ReadMatrix(const uint8_t* data, const uint8_t* end, stMatrix& matrix);
int ReadCXFormWithAlpha(const uint8_t* data, const uint8_t* end, stCXForm& cxform);

// Little-endian integers; callers check the bytes are there.
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
