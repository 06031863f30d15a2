#include "swf/shape.h"

#include <algorithm>

#include "base/trace.h"

stShape::~stShape() {
  while (ShapeRecords != nullptr) {
    stShapeRecordBase* record = ShapeRecords;
    ShapeRecords = record->Next;
    delete record;
  }
}

namespace {

// Packed colours: red in bits 31..24, green 23..16, blue 15..8, alpha 7..0.
uint32_t PackRGB(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | 0xFFu;
}

// Reads a style count: one byte, or 0xFF and a 16-bit count after it.
// Returns the bytes it takes, or -1 when the body ends first.
int ReadStyleCount(const uint8_t* p, const uint8_t* end, int& count) {
  if (end - p < 1) return -1;
  if (p[0] != 0xFF) {
    count = p[0];
    return 1;
  }
  if (end - p < 3) return -1;
  count = ReadU16(p + 1);
  return 3;
}

}  // namespace

int ReadGradient(const uint8_t* p, const uint8_t* end, stGradient& gradient) {
  if (end - p < 1) return -1;
  const int n = p[0];
  dprintf("\t NumGradients: %d\n", n);
  // Only the records that are in the body are kept.
  const int fit = static_cast<int>(std::min<long long>(n, (end - p - 1) / 4));
  gradient.NumGradients = fit;
  if (fit > 0) {
    gradient.GradientRecords = new stGradRecord[fit];
    for (int i = 0; i < fit; ++i) {
      const uint8_t* r = p + 1 + 4 * i;
      gradient.GradientRecords[i].Ratio = r[0];
      gradient.GradientRecords[i].Color = PackRGB(r + 1);
    }
  }
  return fit == n ? 1 + 4 * n : -1;
}

int ReadFillStyle(const uint8_t* p, const uint8_t* end, stFillStyle& style) {
  if (end - p < 1) return -1;
  style.FillStyleType = p[0];
  dprintf("\t FillStyleType: 0x%02x\n", style.FillStyleType);
  const uint8_t* q = p + 1;
  switch (style.FillStyleType) {
    case 0x00:
      if (end - q < 3) return -1;
      style.Color = PackRGB(q);
      dprintf("\t Color: 0x%08x\n", style.Color);
      return 4;
    case 0x10:
    case 0x12: {
      const int used = ReadMatrix(q, end, style.GradientMatrix);
      if (used == 0) return -1;
      const int g = ReadGradient(q + used, end, style.Gradient);
      if (g < 0) return -1;
      return 1 + used + g;
    }
    case 0x40:
    case 0x41: {
      if (end - q < 2) return -1;
      style.BitmapId = ReadU16(q);
      dprintf("\t BitmapId: %d\n", style.BitmapId);
      const int used = ReadMatrix(q + 2, end, style.BitmapMatrix);
      if (used == 0) return -1;
      return 3 + used;
    }
    default:  // any other type: the type byte alone
      return 1;
  }
}

int ReadFillStyleArray(const uint8_t* p, const uint8_t* end, stFillStyleArray& array) {
  int count = 0;
  const int head = ReadStyleCount(p, end, count);
  if (head < 0) return -1;
  dprintf("\t FillStyleCount: %d\n", count);
  if (count == 0) return head;
  // Every fill style takes at least one byte: a count larger than the body
  // cannot be real, and is cut to what the body could hold.
  const long long room = end - p - head;
  const int made = static_cast<int>(std::min<long long>(count, room));
  array.FillStyles = made > 0 ? new stFillStyle[made] : nullptr;
  const uint8_t* q = p + head;
  for (int i = 0; i < made; ++i) {
    const int used = ReadFillStyle(q, end, array.FillStyles[i]);
    if (used < 0) {
      array.FillStyleCount = i;  // the styles read whole
      return -1;
    }
    q += used;
  }
  array.FillStyleCount = made;
  return made == count ? static_cast<int>(q - p) : -1;
}

int ReadLineStyle(const uint8_t* p, const uint8_t* end, stLineStyle& style) {
  if (end - p < 5) return -1;
  style.Width = ReadU16(p);
  style.Color = PackRGB(p + 2);
  dprintf("\t Width: %d Color: 0x%08x\n", style.Width, style.Color);
  return 5;
}

int ReadLineStyleArray(const uint8_t* p, const uint8_t* end, stLineStyleArray& array) {
  int count = 0;
  const int head = ReadStyleCount(p, end, count);
  if (head < 0) return -1;
  dprintf("\t LineStyleCount: %d\n", count);
  if (count == 0) return head;
  const long long room = (end - p - head) / 5;
  const int made = static_cast<int>(std::min<long long>(count, room));
  array.LineStyles = made > 0 ? new stLineStyle[made] : nullptr;
  const uint8_t* q = p + head;
  for (int i = 0; i < made; ++i, q += 5) ReadLineStyle(q, end, array.LineStyles[i]);
  array.LineStyleCount = made;
  return made == count ? static_cast<int>(q - p) : -1;
}

int ReadStyleChangeRecord(const uint8_t* p, const uint8_t* end, stShapeRecordType1& record,
                          int& numFillBits, int& numLineBits, int& bitOffset) {
  BitCursor b{p, end, bitOffset};
  record.TypeFlag = static_cast<int>(b.UB(1));
  record.StateNewStyles = static_cast<int>(b.UB(1));
  record.StateLineStyle = static_cast<int>(b.UB(1));
  record.StateFillStyle1 = static_cast<int>(b.UB(1));
  record.StateFillStyle0 = static_cast<int>(b.UB(1));
  record.StateMoveTo = static_cast<int>(b.UB(1));
  if (record.StateMoveTo) {
    record.MoveBits = static_cast<int>(b.UB(5));
    record.MoveX = b.SB(record.MoveBits);
    record.MoveY = b.SB(record.MoveBits);
    dprintf("\t MoveBits: %d MoveX: %d MoveY: %d\n", record.MoveBits, record.MoveX, record.MoveY);
  }
  if (record.StateFillStyle0) record.Fill0Style = static_cast<int>(b.UB(numFillBits));
  if (record.StateFillStyle1) record.Fill1Style = static_cast<int>(b.UB(numFillBits));
  if (record.StateLineStyle) record.LineStyle = static_cast<int>(b.UB(numLineBits));
  dprintf("\t Fill0Style: %d Fill1Style: %d LineStyle: %d\n", record.Fill0Style, record.Fill1Style,
          record.LineStyle);
  if (!b.ok) return -1;
  bitOffset = b.offset;
  if (record.StateNewStyles) {
    // The new style arrays start on the next whole byte.
    const uint8_t* q = b.pos + (bitOffset ? 1 : 0);
    bitOffset = 0;
    const int fills = ReadFillStyleArray(q, end, record.FillStyles);
    if (fills < 0) return -1;
    q += fills;
    const int lines = ReadLineStyleArray(q, end, record.LineStyles);
    if (lines < 0) return -1;
    q += lines;
    if (end - q < 1) return -1;
    numFillBits = *q >> 4;
    numLineBits = *q & 0x0F;
    record.NumFillBits = numFillBits;
    record.NumLineBits = numLineBits;
    dprintf("\t NumFillBits: %d NumLineBits: %d\n", numFillBits, numLineBits);
    return static_cast<int>(q + 1 - p);
  }
  return static_cast<int>(b.pos - p);
}

int ReadEdgeRecord(const uint8_t* p, const uint8_t* end, stShapeRecordType2& record,
                   int& bitOffset) {
  BitCursor b{p, end, bitOffset};
  record.TypeFlag = static_cast<int>(b.UB(1));
  record.EdgeFlag = static_cast<int>(b.UB(1));
  record.NumBits = static_cast<int>(b.UB(4));
  const int w = record.NumBits + 2;
  if (record.EdgeFlag == 0) {
    record.ControlDeltaX = b.SB(w);
    record.ControlDeltaY = b.SB(w);
    record.AnchorDeltaX = b.SB(w);
    record.AnchorDeltaY = b.SB(w);
    dprintf("\t Curve: %d %d %d %d\n", record.ControlDeltaX, record.ControlDeltaY,
            record.AnchorDeltaX, record.AnchorDeltaY);
  } else {
    record.LineFlag = static_cast<int>(b.UB(1));
    if (record.LineFlag) {
      record.GLineDeltaX = b.SB(w);
      record.GLineDeltaY = b.SB(w);
      dprintf("\t Line: %d %d\n", record.GLineDeltaX, record.GLineDeltaY);
    } else {
      record.VLineFlag = static_cast<int>(b.UB(1));
      if (record.VLineFlag) {
        record.VLineDeltaY = b.SB(w);
      } else {
        record.VLineDeltaX = b.SB(w);
      }
      dprintf("\t VLineFlag: %d Delta: %d\n", record.VLineFlag,
              record.VLineFlag ? record.VLineDeltaY : record.VLineDeltaX);
    }
  }
  if (!b.ok) return -1;
  bitOffset = b.offset;
  return static_cast<int>(b.pos - p);
}

const char* ReadShapeRecords(const uint8_t* p, const uint8_t* end, stShape& shape) {
  int bitOffset = 0;
  int numFillBits = shape.NumFillBits;
  int numLineBits = shape.NumLineBits;
  stShapeRecordBase** tail = &shape.ShapeRecords;
  for (;;) {
    // A record is linked only once it has been read whole, so a shape cut
    // short keeps its complete records and nothing half-read.
    uint32_t peek = 0;
    int peekOffset = bitOffset;
    if (!BitsFit(p, end, bitOffset, 1)) return "body ends before the end record";
    ReadBits(p, end, peek, 1, peekOffset);
    if (peek == 1) {
      dprintf("\t ShapeRecordType2\n");
      auto* record = new stShapeRecordType2;
      const int used = ReadEdgeRecord(p, end, *record, bitOffset);
      if (used < 0) {
        delete record;
        return "body ends inside an edge record";
      }
      *tail = record;
      tail = &record->Next;
      p += used;
      continue;
    }
    peekOffset = bitOffset;
    uint32_t six = 0;
    // The end record is six zero bits; a body that ends inside them counts
    // as ending there.
    ReadBits(p, end, six, 6, peekOffset);
    if (six == 0) {
      if (!BitsFit(p, end, bitOffset, 6)) return "body ends inside the end record";
      dprintf("\t ShapeRecordType0\n");
      *tail = new stShapeRecordType0;
      return nullptr;
    }
    dprintf("\t ShapeRecordType1\n");
    auto* record = new stShapeRecordType1;
    const int used = ReadStyleChangeRecord(p, end, *record, numFillBits, numLineBits, bitOffset);
    if (used < 0) {
      delete record;
      return "body ends inside a style change record";
    }
    *tail = record;
    tail = &record->Next;
    p += used;
  }
}

const char* ReadShapeWithStyle(const uint8_t* p, const uint8_t* end, stShape& shape) {
  const int fills = ReadFillStyleArray(p, end, shape.FillStyles);
  if (fills < 0) return "body ends inside FillStyles";
  p += fills;
  const int lines = ReadLineStyleArray(p, end, shape.LineStyles);
  if (lines < 0) return "body ends inside LineStyles";
  p += lines;
  if (end - p < 1) return "body ends before NumFillBits";
  shape.NumFillBits = *p >> 4;
  shape.NumLineBits = *p & 0x0F;
  dprintf("\t NumFillBits: %d NumLineBits: %d\n", shape.NumFillBits, shape.NumLineBits);
  return ReadShapeRecords(p + 1, end, shape);
}

const char* ReadDefineShape(const uint8_t* body, stDefineShape& record, int length) {
  const uint8_t* const end = body + length;
  if (length < 2) return "body ends inside CharacterID";
  record.CharacterID = ReadU16(body);
  dprintf("\tstDefineShape : CharacterID: %d\n", record.CharacterID);
  const int rect = ReadRect(body + 2, end, record.ShapeBounds);
  if (rect == 0) return "body ends inside ShapeBounds";
  return ReadShapeWithStyle(body + 2 + rect, end, record.Shapes);
}
