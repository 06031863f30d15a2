#pragma once
// DefineShape: the fill and line style tables and the shape records that move
// the pen, switch styles and draw straight and curved edges.
#include <cstdint>

#include "swf/bits.h"
#include "swf/records.h"

struct stGradRecord {
  uint8_t Ratio = 0;
  uint32_t Color = 0;  // packed RRGGBBAA
};

struct stGradient {
  int NumGradients = 0;
  stGradRecord* GradientRecords = nullptr;  // owned array
  stGradient() = default;
  stGradient(const stGradient&) = delete;
  stGradient& operator=(const stGradient&) = delete;
  ~stGradient() { delete[] GradientRecords; }
};

struct stFillStyle {
  int FillStyleType = 0;  // 0x00 solid, 0x10/0x12 gradients, 0x40/0x41 bitmaps
  uint32_t Color = 0;
  stMatrix GradientMatrix;
  stGradient Gradient;
  int BitmapId = 0;
  stMatrix BitmapMatrix;
};

struct stFillStyleArray {
  int FillStyleCount = 0;
  stFillStyle* FillStyles = nullptr;  // owned array of FillStyleCount
  stFillStyleArray() = default;
  stFillStyleArray(const stFillStyleArray&) = delete;
  stFillStyleArray& operator=(const stFillStyleArray&) = delete;
  ~stFillStyleArray() { delete[] FillStyles; }
};

struct stLineStyle {
  int Width = 0;
  uint32_t Color = 0;
};

struct stLineStyleArray {
  int LineStyleCount = 0;
  stLineStyle* LineStyles = nullptr;  // owned array of LineStyleCount
  stLineStyleArray() = default;
  stLineStyleArray(const stLineStyleArray&) = delete;
  stLineStyleArray& operator=(const stLineStyleArray&) = delete;
  ~stLineStyleArray() { delete[] LineStyles; }
};

struct stShapeRecordBase {
  int RecordType = 0;  // 0 end, 1 style change, 2 edge
  stShapeRecordBase* Next = nullptr;
  explicit stShapeRecordBase(int type) : RecordType(type) {}
  stShapeRecordBase(const stShapeRecordBase&) = delete;
  stShapeRecordBase& operator=(const stShapeRecordBase&) = delete;
  virtual ~stShapeRecordBase() = default;
};

struct stShapeRecordType0 : stShapeRecordBase {
  stShapeRecordType0() : stShapeRecordBase(0) {}
};

struct stShapeRecordType1 : stShapeRecordBase {
  int TypeFlag = 0;
  int StateNewStyles = 0;
  int StateLineStyle = 0;
  int StateFillStyle1 = 0;
  int StateFillStyle0 = 0;
  int StateMoveTo = 0;
  int MoveBits = 0;
  int MoveX = 0;
  int MoveY = 0;
  int Fill0Style = 0;
  int Fill1Style = 0;
  int LineStyle = 0;
  stFillStyleArray FillStyles;
  stLineStyleArray LineStyles;
  // The index widths that this record's new styles bring (valid with
  // StateNewStyles); kept so the record can be written back as it was read.
  int NumFillBits = 0;
  int NumLineBits = 0;
  stShapeRecordType1() : stShapeRecordBase(1) {}
};

struct stShapeRecordType2 : stShapeRecordBase {
  int TypeFlag = 1;
  int EdgeFlag = 0;  // 1 straight, 0 curved
  int NumBits = 0;   // deltas are NumBits + 2 bits wide
  // curved edge
  int ControlDeltaX = 0;
  int ControlDeltaY = 0;
  int AnchorDeltaX = 0;
  int AnchorDeltaY = 0;
  // straight edge
  int LineFlag = 0;  // 1 general line
  int GLineDeltaX = 0;
  int GLineDeltaY = 0;
  int VLineFlag = 0;  // 1 vertical, 0 horizontal (when LineFlag is 0)
  int VLineDeltaX = 0;
  int VLineDeltaY = 0;
  stShapeRecordType2() : stShapeRecordBase(2) {}
};

struct stShape {
  stFillStyleArray FillStyles;
  stLineStyleArray LineStyles;
  int NumFillBits = 0;
  int NumLineBits = 0;
  stShapeRecordBase* ShapeRecords = nullptr;  // owned list
  stShape() = default;
  stShape(const stShape&) = delete;
  stShape& operator=(const stShape&) = delete;
  ~stShape();
};

struct stDefineShape : stSWFBase {
  uint16_t CharacterID = 0;
  stRect ShapeBounds;
  stShape Shapes;
  stDefineShape() : stSWFBase(CodeOf(TagCode::DefineShape)) {}
};

// The readers work on [p, end) and never read past end. A shape whose body
// ends before its end record keeps the records read whole.
const char* ReadDefineShape(const uint8_t* body, stDefineShape& record, int length);
const char* ReadShapeWithStyle(const uint8_t* p, const uint8_t* end, stShape& shape);
// Return the bytes consumed, or -1 when the body ends first (the array then
// holds the styles read whole; the count says how many).
int ReadFillStyleArray(const uint8_t* p, const uint8_t* end, stFillStyleArray& array);
int ReadFillStyle(const uint8_t* p, const uint8_t* end, stFillStyle& style);
int ReadGradient(const uint8_t* p, const uint8_t* end, stGradient& gradient);
int ReadLineStyleArray(const uint8_t* p, const uint8_t* end, stLineStyleArray& array);
int ReadLineStyle(const uint8_t* p, const uint8_t* end, stLineStyle& style);
// Returns nullptr when the end record was reached.
const char* ReadShapeRecords(const uint8_t* p, const uint8_t* end, stShape& shape);
// Return the whole bytes advanced, or -1 when the record does not fit.
int ReadStyleChangeRecord(const uint8_t* p, const uint8_t* end, stShapeRecordType1& record,
                          int& numFillBits, int& numLineBits, int& bitOffset);
int ReadEdgeRecord(const uint8_t* p, const uint8_t* end, stShapeRecordType2& record,
                   int& bitOffset);
