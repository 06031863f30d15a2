// Which pixels a triangle fan covers: pixel centres at integer coordinates,
// the top-left rule, culling, and clipping to the target whatever the
// coordinates.

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "draw_fixture.h"

namespace {

using Rows = std::vector<std::string>;

TEST_F(DrawTest, UnitSquareOnPixelCornersCoversOnlyItsTopLeftPixel) {
  SelectDiffuse();
  Fan(Quad(2, 3, 3, 4, 0xFFFFFFFFu));
  EXPECT_EQ(Picture(), (Rows{"........", "........", "........", "..#.....", "........",
                             "........", "........", "........"}));
}

TEST_F(DrawTest, UnitSquareAroundAPixelCentreCoversThatPixel) {
  SelectDiffuse();
  Fan(Quad(4.5f, 0.5f, 5.5f, 1.5f));
  EXPECT_EQ(Picture(), (Rows{"........", ".....#..", "........", "........", "........",
                             "........", "........", "........"}));
}

TEST_F(DrawTest, SquareTouchingNoCentreCoversNothing) {
  SelectDiffuse();
  Fan(Quad(2.1f, 2.1f, 2.9f, 2.9f));
  EXPECT_EQ(Picture(), Rows(8, "........"));
}

TEST_F(DrawTest, QuadCoversEachPixelOnceAcrossItsDiagonal) {
  CountCoverage();
  // The shared diagonal runs through pixel centres (1,1), (2,2), ...
  Fan({TV(1, 1, 0, 0, kCount), TV(7, 1, 0, 0, kCount), TV(7, 7, 0, 0, kCount),
       TV(1, 7, 0, 0, kCount)});
  EXPECT_EQ(Picture(true), (Rows{"........", ".111111.", ".111111.", ".111111.", ".111111.",
                                 ".111111.", ".111111.", "........"}));
}

TEST_F(DrawTest, TrianglesSharingVerticalAndHorizontalEdgesCoverEachPixelOnce) {
  CountCoverage();
  // Left and right halves meet at x = 4, top and bottom at y = 4; all four
  // are drawn separately, each one winding its own way.
  Fan({TV(0, 0, 0, 0, kCount), TV(4, 0, 0, 0, kCount), TV(4, 4, 0, 0, kCount), TV(0, 4, 0, 0, kCount)});
  Fan({TV(4, 0, 0, 0, kCount), TV(8, 0, 0, 0, kCount), TV(8, 4, 0, 0, kCount), TV(4, 4, 0, 0, kCount)});
  Fan({TV(0, 8, 0, 0, kCount), TV(0, 4, 0, 0, kCount), TV(8, 4, 0, 0, kCount), TV(8, 8, 0, 0, kCount)});
  EXPECT_EQ(Picture(true), Rows(8, "11111111"));
}

TEST_F(DrawTest, PixelOnTheRightOrBottomEdgeIsLeftToTheNeighbour) {
  SelectDiffuse();
  // A triangle whose right edge and bottom edge pass through pixel centres.
  Fan({TV(1, 1), TV(4, 1), TV(4, 4), TV(1, 4)});
  EXPECT_EQ(Picture(), (Rows{"........", ".###....", ".###....", ".###....", "........",
                             "........", "........", "........"}));
}

TEST_F(DrawTest, DefaultCullingDropsCounterClockwiseTriangles) {
  SelectDiffuse();
  Fan({TV(0, 0), TV(0, 8), TV(8, 8), TV(8, 0)});  // counter-clockwise on screen
  EXPECT_EQ(Picture(), Rows(8, "........"));
  Fan({TV(0, 0), TV(8, 0), TV(8, 8), TV(0, 8)});  // clockwise
  EXPECT_EQ(Picture(), Rows(8, "########"));
}

TEST_F(DrawTest, CullModesChooseWhichWindingIsDrawn) {
  struct Case {
    DWORD mode;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
  };
  for (const Case c : {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CW, false, true},
                       Case{D3DCULL_CCW, true, false}}) {
    SCOPED_TRACE(c.mode);
    SelectDiffuse();
    Device()->SetRenderState(D3DRS_CULLMODE, c.mode);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    Fan({TV(0, 0), TV(8, 0), TV(8, 8)});
    EXPECT_EQ(Pixel(6, 1) != kBackground, c.clockwiseDrawn);
    Fan({TV(0, 0), TV(0, 8), TV(8, 8)});
    EXPECT_EQ(Pixel(1, 6) != kBackground, c.counterClockwiseDrawn);
  }
}

// The reference rule, pixel by pixel over the whole target: vertices on the
// 1/256 grid, centre strictly inside or on a top or left edge.
bool ReferenceCovers(const stTexturedVertex (&t)[3], int px, int py) {
  std::int64_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = std::llround(t[i].x * 256.0);
    y[i] = std::llround(t[i].y * 256.0);
  }
  const std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
  if (area == 0) return false;
  int order[3] = {0, 1, 2};
  if (area < 0) std::swap(order[1], order[2]);
  for (int e = 0; e < 3; ++e) {
    const int a = order[e], b = order[(e + 1) % 3];
    const std::int64_t dx = x[b] - x[a], dy = y[b] - y[a];
    const std::int64_t edge = dx * (py * 256 - y[a]) - dy * (px * 256 - x[a]);
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    if (edge < 0 || (edge == 0 && !topLeft)) return false;
  }
  return true;
}

class RandomTriangles : public DrawTest {
 protected:
  RandomTriangles() : DrawTest(24, 20) {}
};

TEST_F(RandomTriangles, CoverExactlyThePixelsOfThePerPixelRule) {
  std::mt19937 random(1234);
  // Coordinates on a coarse grid make centres on edges and shared corners
  // common; some run off the target.
  std::uniform_int_distribution<int> coord(-16, 120);
  CountCoverage();
  for (int n = 0; n < 400; ++n) {
    stTexturedVertex t[3];
    for (auto& v : t) v = TV(coord(random) / 4.0f, coord(random) / 5.0f, 0, 0, kCount);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    Fan({t[0], t[1], t[2]});
    for (int py = 0; py < 20; ++py) {
      for (int px = 0; px < 24; ++px) {
        ASSERT_EQ(Pixel(px, py), ReferenceCovers(t, px, py) ? 1u : 0u)
            << "triangle " << n << " pixel " << px << "," << py;
      }
    }
  }
  EXPECT_TRUE(PaddingUntouched());
}

TEST_F(RandomTriangles, FansAroundAPointCoverEachPixelAtMostOnceAndLeaveNoHole) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  CountCoverage();
  // A convex 16-gon around (11.5, 9.5), vertices snapped to 1/16 pixel.
  std::vector<stTexturedVertex> fan = {TV(11.5f, 9.5f, 0, 0, kCount)};
  for (int i = 0; i <= 16; ++i) {
    const double a = 2 * 3.14159265358979 * (i % 16) / 16;
    const float x = std::round((11.5f + 9 * static_cast<float>(std::cos(a)) + jitter(random)) * 16) / 16;
    const float y = std::round((9.5f + 8 * static_cast<float>(std::sin(a)) + jitter(random)) * 16) / 16;
    fan.push_back(i == 16 ? fan[1] : TV(x, y, 0, 0, kCount));
  }
  Fan(fan);
  const Rows picture = Picture(true);
  for (const std::string& row : picture) {
    EXPECT_EQ(row.find_first_not_of(".1"), std::string::npos) << row;
  }
  // Inside the polygon nothing is missed: the centre region is solid.
  for (int y = 4; y <= 15; ++y) {
    for (int x = 6; x <= 17; ++x) EXPECT_EQ(Pixel(x, y), 1u) << x << "," << y;
  }
}

TEST_F(DrawTest, TriangleOverEveryEdgeIsClippedToTheTarget) {
  struct Case {
    const char* name;
    std::vector<stTexturedVertex> fan;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"past the left edge", Quad(-5, 2, 3, 4), {"........", "........", "###.....", "###.....", "........", "........", "........", "........"}},
      {"past the right edge", Quad(6, 2, 20, 4), {"........", "........", "......##", "......##", "........", "........", "........", "........"}},
      {"past the top edge", Quad(2, -9, 4, 2), {"..##....", "..##....", "........", "........", "........", "........", "........", "........"}},
      {"past the bottom edge", Quad(2, 6, 4, 30), {"........", "........", "........", "........", "........", "........", "..##....", "..##...."}},
      {"over all four", Quad(-100, -100, 100, 100), Rows(8, "########")},
      {"wholly outside", Quad(9, 9, 20, 20), Rows(8, "........")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    SelectDiffuse();
    Fan(c.fan);
    EXPECT_EQ(Picture(), c.expected);
    EXPECT_TRUE(PaddingUntouched());
  }
}

TEST_F(DrawTest, HugeTrianglesBeyondTheGuardBandStillCoverTheTargetOnce) {
  CountCoverage();
  // Two triangles sharing an edge, both far beyond 2^20 pixels: they are
  // clipped, and must meet without gap or overlap.
  const float big = 3.0e7f;
  Fan({TV(-big, -big, 0, 0, kCount), TV(big, big * 0.5f, 0, 0, kCount), TV(-big, big, 0, 0, kCount)});
  Fan({TV(-big, -big, 0, 0, kCount), TV(big, -big, 0, 0, kCount), TV(big, big * 0.5f, 0, 0, kCount)});
  EXPECT_EQ(Picture(true), Rows(8, "11111111"));
  EXPECT_TRUE(PaddingUntouched());
}

TEST_F(DrawTest, AbsurdCoordinatesAreSafeAndFast) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    float x, y;
  };
  const Case cases[] = {{"NaN x", nan, 4},     {"NaN y", 4, nan},          {"+inf", inf, 4},
                        {"-inf", 4, -inf},     {"largest float", max, max}, {"-1e30", -1e30f, 1e30f},
                        {"1e12", 1e12f, -3e11f}, {"tiny", 1e-38f, -1e-38f}};
  SelectDiffuse();
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    EXPECT_EQ(Fan({TV(1, 1), TV(c.x, c.y), TV(6, 7), TV(1, 6)}), D3D_OK);
    EXPECT_TRUE(PaddingUntouched());
    if (std::isnan(c.x) || std::isnan(c.y) || std::isinf(c.x) || std::isinf(c.y)) {
      // Only the last triangle, (1,1) (6,7) (1,6), has no bad vertex.
      EXPECT_EQ(Pixel(1, 1), kBackground);
      EXPECT_NE(Pixel(2, 5), kBackground);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace
