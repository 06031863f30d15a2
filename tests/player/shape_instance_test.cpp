// Shape instances: outlines in pixels, texture coordinates under bitmap
// fills, and the shapes that make no instance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/trace.h"
#include "movie_helpers.h"
#include "swf/bitmaps.h"

namespace {

struct XY {
  float x, y;
};

// A movie built by hand in memory (its bitmaps need only their sizes), with
// a parent node to place shapes into.
class ShapeInstance : public testing::Test {
 protected:
  stSWFHeader movie;
  stDisplayObject parent;
  // The global movie pointer found by SetUp. TearDown puts it back, because `movie` dies with the
  // fixture and the global would otherwise point at a destroyed object.
  stSWFHeader* saved = nullptr;
  std::vector<std::unique_ptr<stDefineShape>> shapes;

  void SetUp() override {
    saved = g_pCurrentMovie;
    g_pCurrentMovie = &movie;
    parent.Reset();
  }
  void TearDown() override { g_pCurrentMovie = saved; }

  // Code 21 makes a JPEG2 record and any other code a JPEG3 record, so callers pass 21 or 35 to
  // keep TagCode and record type in agreement. Texture coordinates are divided by the width and
  // height set here.
  void AddBitmap(int code, uint16_t id, int width, int height) {
    stTagNode* n = AppendTagNode(&movie.Tags);
    n->TagCode = code;
    if (code == 21) {
      auto* b = new stDefineBitsJPEG2;
      b->CharacterID = id;
      b->Width = width;
      b->Height = height;
      n->Record = b;
    } else {
      auto* b = new stDefineBitsJPEG3;
      b->CharacterID = id;
      b->Width = width;
      b->Height = height;
      n->Record = b;
    }
  }
  // Links a shape definition into the movie's list and returns it.
  const stDefineShape& Define(std::unique_ptr<stDefineShape> shape) {
    stTagNode* n = AppendTagNode(&movie.Tags);
    n->TagCode = 2;
    // release() hands the definition over to the tag node, so the returned reference stays good
    // for as long as the movie's tag list does.
    n->Record = shape.release();
    return *static_cast<stDefineShape*>(n->Record);
  }
  // Places a shape and returns the new instance, or none.
  const stDisplayObject* Place(const stDefineShape& shape, int depth = 3,
                               const stMatrix44& matrix = stMatrix44::Identity(),
                               const stCXForm& cxform = stCXForm{}) {
    const int before = CountChildren(parent);
    parent.AddShape(nullptr, matrix, shape, depth, cxform);
    if (CountChildren(parent) == before) return nullptr;
    // Searching down from the last slot finds the newest child as long as instances take the
    // lowest free slot and none has been removed.
    for (int slot = kMaxChildren - 1; slot >= 0; --slot) {
      if (parent.Children[slot] != nullptr) return parent.Children[slot];
    }
    return nullptr;
  }
  static void ExpectPoints(const stDisplayObject& s, const std::vector<XY>& expected) {
    // A failed ASSERT leaves this helper, not the calling test. Checking the count first keeps the
    // loop from comparing points that the outline does not have.
    ASSERT_EQ(s.NumPoints, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(s.Points[i].x, expected[i].x) << "point " << i;
      EXPECT_FLOAT_EQ(s.Points[i].y, expected[i].y) << "point " << i;
    }
  }
  static void ExpectTexCoords(const stDisplayObject& s, const std::vector<XY>& expected) {
    ASSERT_EQ(s.NumPoints, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(s.TexCoords[i].u, expected[i].x) << "point " << i;
      EXPECT_FLOAT_EQ(s.TexCoords[i].v, expected[i].y) << "point " << i;
    }
  }
};

// The 100 x 50 pixel rectangle at (10, 20), selecting fill `fill`.
std::unique_ptr<stDefineShape> Rectangle(ShapeBuilder& b, int fill) {
  // Shape coordinates are twentieths of a pixel: the pen starts at 200 / 20 = 10 and 400 / 20 =
  // 20, and a line of 2000 is 100 pixels long. The fourth line returns to the start, so the
  // outline has five points with the first repeated at the end.
  b.Change(true, 200, 400, fill).Line(2000, 0).Line(0, 1000).Line(-2000, 0).Line(0, -1000);
  return b.Build(1, MakeRect(200, 2200, 400, 1400));
}

const std::vector<XY> kRectanglePoints = {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}};

TEST_F(ShapeInstance, RectangleGivesItsFivePointsInPixels) {
  ShapeBuilder b;
  const stDisplayObject* s = Place(Define(Rectangle(b, -1)));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, kRectanglePoints);
  EXPECT_EQ(s->BitmapId, -1);
}

struct BitmapMatrixCase {
  const char* name;
  int bitmapCode;
  stMatrix matrix;
  // One pair for each outline point: u = (x - translateX) / (scaleX * bitmap width), and v
  // likewise with the height, where x and the translation are in twentieths of a pixel.
  std::vector<XY> texCoords;
};

class RectangleTexCoords : public ShapeInstance,
                           public testing::WithParamInterface<BitmapMatrixCase> {};

TEST_P(RectangleTexCoords, FollowTheBitmapMatrix) {
  AddBitmap(GetParam().bitmapCode, 5, 100, 50);
  ShapeBuilder b;
  const int fill = b.BitmapFill(5, GetParam().matrix);
  const stDisplayObject* s = Place(Define(Rectangle(b, fill)));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, kRectanglePoints);
  ExpectTexCoords(*s, GetParam().texCoords);
  EXPECT_EQ(s->BitmapId, 5);
}

// For the corner at (2200, 1400), the first case gives (2200 - 200) / (20 * 100) = 1 and (1400 -
// 400) / (20 * 50) = 1. Without a scale the divisors are 100 and 50, so both come to 20. Scale 10
// from the origin gives 2200 / 1000 = 2.2 and 1400 / 500 = 2.8.
INSTANTIATE_TEST_SUITE_P(
    Variants, RectangleTexCoords,
    testing::Values(
        BitmapMatrixCase{"ScaledToTheRectangle", 21, MakeScaleTranslate(20.0f, 20.0f, 200, 400),
                         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        BitmapMatrixCase{"WithoutScaleCountsAsScaleOne", 21, MakeTranslate(200, 400),
                         {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}},
        BitmapMatrixCase{"Jpeg3ScaledFromTheOrigin", 35, MakeScaleTranslate(10.0f, 10.0f, 0, 0),
                         {{0.2f, 0.8f}, {2.2f, 0.8f}, {2.2f, 2.8f}, {0.2f, 2.8f}, {0.2f, 0.8f}}}),
    [](const testing::TestParamInfo<BitmapMatrixCase>& info) { return info.param.name; });

TEST_F(ShapeInstance, CurvedEdgeAddsItsEndPointOnly) {
  ShapeBuilder b;
  // Both pairs are relative: the control point lies at (100, 0) and the end at (100, 100), which
  // is (5, 5) in pixels. The control point leaves no trace in the outline.
  b.MoveTo(0, 0).Curve(100, 0, 0, 100);
  const stDisplayObject* s = Place(Define(b.Build(1, MakeRect(0, 100, 0, 100))));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, {{0, 0}, {5, 5}});
}

TEST_F(ShapeInstance, StyleChangeWithoutMoveRepeatsThePen) {
  ShapeBuilder b;
  // The style change has no position of its own, so the pen at (200, 0) is stored a second time,
  // and the four records give four points.
  b.MoveTo(0, 0).Line(200, 0).Change(false, 0, 0).Line(0, 200);
  const stDisplayObject* s = Place(Define(b.Build(1, MakeRect(0, 200, 0, 200))));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, {{0, 0}, {10, 0}, {10, 0}, {10, 10}});
}

TEST_F(ShapeInstance, GeneralLineMovesBothWays) {
  ShapeBuilder b;
  b.MoveTo(20, 40).Line(100, -60);
  const stDisplayObject* s = Place(Define(b.Build(1, MakeRect(0, 200, 0, 200))));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, {{1, 2}, {6, -1}});
}

struct TooSmallCase {
  const char* name;
  int moves;  // -1: no records at all; 0: the end record only; 1: one style change
};

class TooSmallShape : public ShapeInstance, public testing::WithParamInterface<TooSmallCase> {};

TEST_P(TooSmallShape, MakesNoInstance) {
  std::unique_ptr<stDefineShape> shape;
  if (GetParam().moves < 0) {
    // A bare definition skips the builder, whose Build adds the end record even when nothing was
    // drawn.
    shape = std::make_unique<stDefineShape>();
  } else {
    ShapeBuilder b;
    if (GetParam().moves == 1) b.MoveTo(100, 100);
    shape = b.Build(1, MakeRect(0, 0, 0, 0));
  }
  EXPECT_EQ(Place(Define(std::move(shape))), nullptr);
  EXPECT_EQ(CountChildren(parent), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TooSmallShape,
                         testing::Values(TooSmallCase{"NoRecords", -1},
                                         TooSmallCase{"OnlyTheEndRecord", 0},
                                         TooSmallCase{"ASingleStyleChange", 1}),
                         [](const testing::TestParamInfo<TooSmallCase>& info) {
                           return info.param.name;
                         });

// Fills that bring no bitmap: the instance has BitmapId -1 and texture
// coordinates (0, 0).
struct NoBitmapCase {
  const char* name;
  int fillKind;  // 0: index 0; 1: a solid fill; 2: an undefined bitmap id; 3: index past the styles
};

class FillWithoutBitmap : public ShapeInstance, public testing::WithParamInterface<NoBitmapCase> {};

TEST_P(FillWithoutBitmap, KeepsBitmapIdMinusOne) {
  AddBitmap(21, 5, 100, 50);
  ShapeBuilder b;
  int index = 0;
  switch (GetParam().fillKind) {
    case 1:
      index = b.SolidFill(0xFF0000FF);
      break;
    case 2:
      index = b.BitmapFill(77, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
      break;
    case 3:
      b.BitmapFill(5, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
      // The builder holds one fill style, whose index is 1, so 2 is the first index past the end
      // even though the style that is there names a real bitmap.
      index = 2;
      break;
    default:
      break;
  }
  const stDisplayObject* s = Place(Define(Rectangle(b, index)));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BitmapId, -1);
  ExpectTexCoords(*s, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
}

INSTANTIATE_TEST_SUITE_P(Fills, FillWithoutBitmap,
                         testing::Values(NoBitmapCase{"FillIndexZero", 0},
                                         NoBitmapCase{"SolidFill", 1},
                                         NoBitmapCase{"UndefinedBitmapId", 2},
                                         NoBitmapCase{"IndexPastTheFillStyles", 3}),
                         [](const testing::TestParamInfo<NoBitmapCase>& info) {
                           return info.param.name;
                         });

TEST_F(ShapeInstance, BitmapFillNamingAShapeGivesBitmapIdZeroAndFiniteCoordinates) {
  const stDefineShape& other = Define(Square(9));
  (void)other;
  ShapeBuilder b;
  // Id 9 is found but belongs to a shape, so the result differs from an undefined id, which gives
  // -1. A shape has no bitmap size to divide by, so the test asks for finite coordinates and fixes
  // no values.
  const int fill = b.BitmapFill(9, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
  const stDisplayObject* s = Place(Define(Rectangle(b, fill)));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BitmapId, 0);
  for (int i = 0; i < s->NumPoints; ++i) {
    EXPECT_TRUE(std::isfinite(s->TexCoords[i].u) && std::isfinite(s->TexCoords[i].v));
  }
}

TEST_F(ShapeInstance, PointsBeforeTheFirstMappingGetZeroAndEachKeepsItsOwnMapping) {
  AddBitmap(21, 5, 100, 50);   // 100 x 50 pixels on stage at scale 20
  AddBitmap(35, 6, 200, 100);  // 200 x 100
  ShapeBuilder b;
  const int first = b.BitmapFill(5, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
  const int second = b.BitmapFill(6, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
  b.MoveTo(0, 0).Line(2000, 0);                // no bitmap yet
  // The point repeated by a style change already uses the new fill: (2000, 0) under bitmap 5 gives
  // 2000 / (20 * 100) = 1 and 0. At (2000, 1000) bitmap 5 gives (1, 1), while bitmap 6 gives 2000
  // / (20 * 200) = 0.5 and 1000 / (20 * 100) = 0.5.
  b.Change(false, 0, 0, first).Line(0, 1000);  // under bitmap 5
  b.Change(false, 0, 0, -1, second);           // under bitmap 6
  const stDisplayObject* s = Place(Define(b.Build(1, MakeRect(0, 2000, 0, 1000))));
  ASSERT_NE(s, nullptr);
  ExpectPoints(*s, {{0, 0}, {100, 0}, {100, 0}, {100, 50}, {100, 50}});
  ExpectTexCoords(*s, {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}});
  EXPECT_EQ(s->BitmapId, 6) << "the last bitmap fill gives the id";
}

TEST_F(ShapeInstance, FillOneWinsOverFillZero) {
  AddBitmap(21, 5, 100, 50);
  AddBitmap(21, 6, 100, 50);
  ShapeBuilder b;
  const int five = b.BitmapFill(5, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
  const int six = b.BitmapFill(6, MakeScaleTranslate(20.0f, 20.0f, 0, 0));
  // Both bitmaps have the same size and matrix, so the texture coordinates would be equal under
  // either and BitmapId is what shows which fill was used.
  b.Change(true, 0, 0, five, six).Line(2000, 0);
  const stDisplayObject* s = Place(Define(b.Build(1, MakeRect(0, 2000, 0, 0))));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BitmapId, 6);
}

TEST_F(ShapeInstance, OutlineBeyondFiftyPointsKeepsTheFirstFiftyAndSaysSo) {
  ShapeBuilder b;
  b.MoveTo(0, 0);
  // The move and 60 lines make 61 points, each line one pixel long, so point 49, the last one
  // kept, lies at x = 49.
  for (int i = 0; i < 60; ++i) b.Line(20, 0);
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  SetTraceOutput(trace);
  const stDisplayObject* s = Place(Define(b.Build(4, MakeRect(0, 1200, 0, 0))));
  // The trace output is taken off the file before it is read and closed, so that later trace calls
  // cannot write to a closed stream.
  SetTraceOutput(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NumPoints, kMaxShapePoints);
  EXPECT_FLOAT_EQ(s->Points[kMaxShapePoints - 1].x, 49.0f);

  // A stream that was written to needs a repositioning call before it can be read, and rewind also
  // returns to the first byte.
  std::rewind(trace);
  std::string text;
  for (int c; (c = std::fgetc(trace)) != EOF;) text += static_cast<char>(c);
  std::fclose(trace);
  EXPECT_NE(text.find("shape 4 has more than 50 points"), std::string::npos) << text;
}

TEST_F(ShapeInstance, InstanceTakesItsPlacement) {
  stMatrix44 m;
  m._11 = 2.0f;
  m._41 = 7.0f;
  stCXForm cx;
  cx.HasAddTerms = 1;
  cx.GreenAddTerm = -30;
  cx.Nbits = 8;
  const stDisplayObject* s = Place(Define(Square(12)), 9, m, cx);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->IsShape, 1);
  EXPECT_EQ(s->Visible, 1);
  EXPECT_EQ(s->CharacterID, 12);
  EXPECT_EQ(s->Depth, 9);
  EXPECT_EQ(s->Matrix._11, 2.0f);
  EXPECT_EQ(s->Matrix._41, 7.0f);
  EXPECT_EQ(s->ColorTransform.GreenAddTerm, -30);
  EXPECT_EQ(s->ColorTransform.HasAddTerms, 1);
  EXPECT_EQ(s->Tags, nullptr);
  EXPECT_EQ(s->NumTags, 0);
  EXPECT_EQ(s->TagIndex, 0);
  EXPECT_EQ(s->Parent, &parent);
}

TEST_F(ShapeInstance, NoInstanceWhenEverySlotIsTaken) {
  const stDefineShape& square = Define(Square(1));
  // One definition can be placed many times, here at a new depth each time. Depth 999 is unused
  // too, so the lack of a slot is what explains the refusal.
  for (int i = 0; i < kMaxChildren; ++i) ASSERT_NE(Place(square, i), nullptr);
  EXPECT_EQ(Place(square, 999), nullptr);
  EXPECT_EQ(CountChildren(parent), kMaxChildren);
}

}  // namespace
