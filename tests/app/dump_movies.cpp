#include "tests/app/dump_movies.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/jpeg_encode/jpeg_encode.h"

namespace {

Bytes SmallJpeg() {
  std::vector<uint8_t> rgb(5 * 3 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 17);
  return EncodeJPEG(rgb, 5, 3, 85);
}

// Gives fill style `index` of the shape a gradient of `stops` records.
void MakeGradient(stDefineShape& shape, int index, int type, int stops) {
  stFillStyle& f = shape.Shapes.FillStyles.FillStyles[index];
  f.FillStyleType = type;
  f.GradientMatrix = MakeMatrix(0.05f, 0.05f, 0.01f, -0.01f, 120, -80);
  f.Gradient.NumGradients = stops;
  auto records = std::make_unique<stGradRecord[]>(static_cast<size_t>(stops));
  for (int i = 0; i < stops; ++i) {
    records[static_cast<size_t>(i)].Ratio = static_cast<uint8_t>(i * 255 / (stops - 1));
    records[static_cast<size_t>(i)].Color = 0x10203000u + static_cast<uint32_t>(i * 0x111100) + 0xFF;
  }
  f.Gradient.GradientRecords = records.release();  // the style owns its records
}

// A shape with every fill kind, two line styles and a style change that
// brings new styles of its own.
Bytes StyledShape() {
  ShapeBuilder b;
  b.SolidFill(0xFF000080);
  b.SolidFill(0x00FF00FF);  // becomes a linear gradient
  b.SolidFill(0x0000FFFF);  // becomes a radial gradient
  b.BitmapFill(3, MakeScaleTranslate(20.0f, 20.0f, -100, 40), 0x40);
  b.BitmapFill(3, MakeMatrix(1.5f, -2.25f, 0.5f, -0.125f, 7, 9), 0x41);
  b.LineStyle(20, 0x123456FF);
  b.LineStyle(1, 0xABCDEF01);
  b.Change(true, 100, -200, 1, 2, 1).Line(300, 0).Line(0, 300).Line(-300, -300);
  b.Change(false, 0, 0, 4, -1, 2).Curve(50, 60, -70, 80).Line(-5, 7);
  b.Change(true, -8000, 8000, 5, 3, -1).Line(1, 1);
  auto shape = b.Build(7, MakeRect(-8000, 8000, -300, 8000));
  MakeGradient(*shape, 1, 0x10, 2);
  MakeGradient(*shape, 2, 0x12, 5);

  // The third style change brings new tables of its own.
  ShapeBuilder extra;
  extra.SolidFill(0xCAFEBABE);
  extra.LineStyle(40, 0x0F0F0FFF);
  extra.Change(true, 0, 0, 1, -1, 1).Line(10, 10);
  auto styles = extra.Build(8, MakeRect(0, 10, 0, 10));
  int changes = 0;
  for (stShapeRecordBase* r = shape->Shapes.ShapeRecords; r != nullptr; r = r->Next) {
    if (r->RecordType != 1 || ++changes != 3) continue;
    auto& c = static_cast<stShapeRecordType1&>(*r);
    c.StateNewStyles = 1;
    std::swap(c.FillStyles.FillStyleCount, styles->Shapes.FillStyles.FillStyleCount);
    std::swap(c.FillStyles.FillStyles, styles->Shapes.FillStyles.FillStyles);
    std::swap(c.LineStyles.LineStyleCount, styles->Shapes.LineStyles.LineStyleCount);
    std::swap(c.LineStyles.LineStyles, styles->Shapes.LineStyles.LineStyles);
    c.NumFillBits = 1;
    c.NumLineBits = 1;
  }
  return WriteDefineShape(*shape);
}

stPlaceObject2 FullPlace() {
  stPlaceObject2 p = MakePlace(3, 7, MakeMatrix(0.75f, 1.0f / 3.0f, -0.5f, 2.0f, -1234, 5678));
  p.PlaceFlagHasName = 1;
  std::snprintf(p.Name, sizeof p.Name, "%s", "na\"me\\caf\xE9");
  p.PlaceFlagHasRatio = 1;
  p.Ratio = 65535;
  p.PlaceFlagHasColorTransform = 1;
  p.ColorTransform = MakeCXForm(128, 256, 384, -64, 10, -20, 30, 255);
  return p;
}

}  // namespace

Bytes EveryClassicRecordMovie(bool compressed) {
  const Bytes jpeg = SmallJpeg();
  MovieWriter m;
  m.FrameSize = MakeRect(-400, 11000, -20, 8000);
  m.Tags.Tag(9, WriteSetBackgroundColor(255, 128, 0));
  m.Tags.Tag(9, WriteSetBackgroundColor(1, 2, 3), true);  // long header
  m.Tags.Tag(21, WriteDefineBitsJPEG2(3, jpeg));
  m.Tags.Tag(35, WriteDefineBitsJPEG3(4, jpeg, Bytes(15, 0x80)));
  m.Tags.Tag(2, StyledShape());
  ShapeBuilder plain;  // no styles at all
  plain.MoveTo(10, 10).Line(5, 0);
  m.Tags.Shape(*plain.Build(9, MakeRect(0, 20, 0, 20)));
  m.Tags.Place(FullPlace());
  m.Tags.Place(MakeMove(3, MakeTranslate(-1, 1)));
  m.Tags.Place(MakeMoveCX(3, MakeCXFormAdd(-255, 0, 255, -1)));
  const char* labels[] = {"plain", "quote\" back\\slash\ttab\nnl\r\b\f", "\x01\x1f\x7f ctl",
                          "caf\xE9", "\xE2\x82\xAC ok \xF0\x9F\x98\x80", "\xED\xA0\x80 surrogate",
                          "\xC0\x80 overlong", "\xE2\x82x cut", "ends cut \xF0\x9F\x98", ""};
  for (const char* label : labels) m.Tags.Tag(43, WriteFrameLabel(label));
  TagListWriter inner;
  inner.Place(MakePlace(1, 9)).ShowFrame().End();
  TagListWriter middle;
  middle.Sprite(11, inner).Tag(43, WriteFrameLabel("inside")).ShowFrame().End();
  TagListWriter empty;
  m.Tags.Sprite(12, middle).Sprite(13, empty);
  m.Tags.Tag(12, {0x00});  // DoAction: no record
  m.Tags.Remove(3).ShowFrame();
  m.Tags.Tag(26, {0x06, 0x01, 0x00, 0x05, 0x00, 0xFF});  // the matrix is cut
  m.Tags.End();
  return m.Finish(compressed);
}

Bytes FloatsMovie() {
  MovieWriter m;
  // Matrix terms are 16.16 values in at most 31 bits.
  const float values[] = {0.0f,   1.0f,    -1.0f,      1.0f / 65536.0f, -1.0f / 65536.0f,
                          0.1f,   1.0f / 3.0f, -2.5f,  16383.99f,       -16384.0f,
                          100.0f, 0.0001f, 12345.678f, 0.5f,            -0.00390625f};
  int depth = 0;
  for (float a : values) {
    for (float b : {1.0f, -7.75f}) {
      ++depth;
      m.Tags.Place(MakePlace(depth, 1, MakeMatrix(a, b, b, a, depth, -depth)));
    }
  }
  // Colour transform terms are 8.8 values in at most 15 bits.
  for (int mult : {0, 1, 255, 256, -256, 16383, -16384, 3}) {
    m.Tags.Place(MakeMoveCX(1, MakeCXForm(mult, -mult, mult / 3, 77, 1, 2, 3, 4)));
  }
  m.Tags.ShowFrame().End();
  return m.Finish();
}

Bytes ShowFrameMovie(long long count, bool compressed) {
  MovieWriter m;
  for (long long i = 0; i < count; ++i) m.Tags.ShowFrame();
  m.Tags.End();
  return m.Finish(compressed);
}
