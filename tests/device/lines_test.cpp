// Line strips: which pixels a segment lights (from its first end point up
// to, not including, its last), clipping, colours and blending.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <random>

#include "draw_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// One row of the table below. The picture is eight strings of eight characters, top row first,
// with a hash for a lit pixel and a dot for an unlit one.
struct LineCase {
  const char* name;
  std::vector<stLineVertex> strip;
  Rows expected;
};

class LineTest : public DrawTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  void SetUp() override { SelectDiffuse(); }
};

TEST_P(LineTest, LightsThePixelsOfTheRule) {
  const LineCase& c = GetParam();
  ASSERT_EQ(Strip(c.strip), D3D_OK);
  EXPECT_EQ(Picture(), c.expected);
  // The picture covers just the eight columns of a row, so a pixel written past the right-hand
  // edge while clipping would not show in it.
  EXPECT_TRUE(PaddingUntouched());
}

// The pictures follow from rounding both end points and lighting one pixel per step along the
// longer axis. From (0, 0) to (4, 2), y is 0, 0.5, 1 and 1.5 at x = 0 to 3, which lights rows 0,
// 1, 1 and 2. The half-pixel case rounds 0.5 to 1 and 3.5 to 4, so columns 1 to 3 light. In the
// closed rectangle each side leaves out the corner that the next side starts with.
const LineCase kLineCases[] = {
    {"horizontal stops before its last point", {LV(1, 1), LV(5, 1)},
     {"........", ".####...", "........", "........", "........", "........", "........", "........"}},
    {"right to left", {LV(5, 1), LV(1, 1)},
     {"........", "..####..", "........", "........", "........", "........", "........", "........"}},
    {"vertical", {LV(2, 1), LV(2, 4)},
     {"........", "..#.....", "..#.....", "..#.....", "........", "........", "........", "........"}},
    {"diagonal", {LV(0, 0), LV(4, 4)},
     {"#.......", ".#......", "..#.....", "...#....", "........", "........", "........", "........"}},
    {"shallow, the halfway step rounds away from the start", {LV(0, 0), LV(4, 2)},
     {"#.......", ".##.....", "...#....", "........", "........", "........", "........", "........"}},
    {"steep", {LV(1, 0), LV(2, 5)},
     {".#......", ".#......", ".#......", "..#.....", "..#.....", "........", "........", "........"}},
    {"end points round to the nearest centre, halves up", {LV(0.5f, 0.49f), LV(3.5f, 0.49f)},
     {".###....", "........", "........", "........", "........", "........", "........", "........"}},
    {"zero length lights nothing", {LV(3, 3), LV(3.2f, 2.9f)}, Rows(8, "........")},
    {"a closed rectangle lights every corner once",
     {LV(1, 1), LV(6, 1), LV(6, 5), LV(1, 5), LV(1, 1)},
     {"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........", "........"}},
    {"clipped at the left and right", {LV(-100, 2), LV(100, 2)},
     {"........", "........", "########", "........", "........", "........", "........", "........"}},
    {"clipped at the top and bottom", {LV(6, -50), LV(6, 50)}, Rows(8, "......#.")},
    {"clipped on a slant", {LV(-4, -4), LV(12, 12)},
     {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
    {"wholly outside", {LV(-5, -5), LV(20, -1)}, Rows(8, "........")},
    {"from far beyond the guard band", {LV(-1e9f, 3), LV(1e9f, 3)},
     {"........", "........", "........", "########", "........", "........", "........", "........"}},
};

INSTANTIATE_TEST_SUITE_P(Strips, LineTest, ::testing::ValuesIn(kLineCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    // Googletest accepts only letters, digits and underscores in a parameter name, so "right to
    // left" becomes right_to_left. The cast matters because isalnum is undefined for a negative
    // char.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST_F(DrawTest, LineColourStaysExactAfterABitmapFillLeftStageOneAdding) {
  // What the viewer does: a textured fill leaves stage 1 adding specular and
  // every alpha operation disabled, then an outline selects diffuse on
  // stage 0 only. Line vertices have no specular colour, so they stay cyan.
  auto texture = MakeTexture(Device(), 1, 1, {0x80FF0000u});
  SetMovieRenderStates(Device());
  SetBitmapFillStates(Device());
  Device()->SetTexture(0, texture.get());
  // The fill covers rows 4 to 7 and has a non-zero specular colour. If that value were carried
  // over to the lines, stage 1 would add it and turn the cyan 0xFF00FFFF into 0xFF10FFFF.
  Fan(Quad(0, 4, 8, 8, 0xFFFFFFFFu, 0x00101010u));
  for (DWORD s = 0; s < 3; ++s) Device()->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  Device()->SetTexture(0, nullptr);
  // The colour operation of stage 1 is not touched here, so it stays as the fill left it and still
  // runs for the lines.
  Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Device()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  Strip({LV(0, 1), LV(8, 1), LV(8, 6)});
  EXPECT_EQ(Pixel(3, 1), 0xFF00FFFFu);
  // Over the fill too (the line's alpha is 255).
  Strip({LV(2, 0), LV(2, 8)});
  EXPECT_EQ(Pixel(2, 6), 0xFF00FFFFu);
}

TEST_F(DrawTest, LineColoursRunLinearlyFromEndToEnd) {
  SelectDiffuse();
  // 0xC8 is 200, spread over four pixel steps, so the reds are 0, 50, 100 and 150. The 200 belongs
  // to the last point, which is not lit.
  Strip({LV(0, 0, 0xFF000000u), LV(4, 0, 0xFFC80000u)});
  for (int x = 0; x < 4; ++x) EXPECT_EQ((Pixel(x, 0) >> 16) & 0xFF, 50u * x) << x;
}

TEST_F(DrawTest, LinesAreBlendedLikeFills) {
  SelectDiffuse();
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Strip({LV(0, 0, 0x80FF0000u), LV(8, 0, 0x80FF0000u)});
  EXPECT_EQ(Pixel(4, 0), 0xBF80007Fu);
}

TEST_F(DrawTest, LinesBlendWithEveryPairOfFactors) {
  const DWORD blends[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
  const D3DCOLOR src = 0x60C08040u, dst = 0x9020F0A0u;
  // Weight of a factor on the scale 0 to 255. Source alpha is 0x60, so the four factors weigh 0,
  // 255, 96 and 159, and they apply alike to colour and alpha.
  auto factor = [&](DWORD blend) {
    const int a = static_cast<int>(src >> 24);
    return blend == D3DBLEND_ZERO ? 0 : blend == D3DBLEND_ONE ? 255
         : blend == D3DBLEND_SRCALPHA ? a : 255 - a;
  };
  SelectDiffuse();
  Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (DWORD s : blends) {
    for (DWORD d : blends) {
      SCOPED_TRACE(testing::Message() << "factors " << s << ", " << d);
      Device()->SetRenderState(D3DRS_SRCBLEND, s);
      Device()->SetRenderState(D3DRS_DESTBLEND, d);
      // Cleared for every pair, because the line of the previous pair would otherwise be the
      // destination.
      Device()->Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1.0f, 0);
      Strip({LV(0, 2, src), LV(8, 2, src)});
      D3DCOLOR expected = 0;
      for (int ch = 0; ch < 4; ++ch) {
        const int v =
            ((src >> (8 * ch)) & 0xFF) * factor(s) + ((dst >> (8 * ch)) & 0xFF) * factor(d);
        // Adding 127 before dividing rounds to nearest. The clamp matters for sums such as one and
        // one: green gives 128 + 240 = 368, held at 255 so that it cannot spill into red.
        expected |= static_cast<D3DCOLOR>(std::min((v + 127) / 255, 255)) << (8 * ch);
      }
      EXPECT_EQ(Pixel(5, 2), expected) << std::hex << Pixel(5, 2);
    }
  }
}

// A line whose ends share their colours, with no texture set, is shaded
// once for all its pixels; a texture on a stage that nothing reads sends it
// through the per-pixel chain instead, which must give the same pixels.
class LineShadingTest : public DrawTest {
 protected:
  LineShadingTest() : DrawTest(40, 30) {}
};

TEST_F(LineShadingTest, OneColourLinesGiveThePixelsOfThePerPixelChain) {
  std::mt19937 random(3);
  // Reaches past all four edges of the 40 by 30 target, so that clipped strips are compared too.
  std::uniform_real_distribution<float> pos(-10, 50);
  std::uniform_int_distribution<std::uint32_t> colour;
  std::uniform_int_distribution<int> pick(0, 3);
  const DWORD blends[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
  auto unread = MakeTexture(Device(), 2, 2, {1, 2, 3, 4});
  for (int n = 0; n < 200; ++n) {
    const D3DCOLOR c = colour(random);
    std::vector<stLineVertex> strip;
    for (int i = 0; i < 4; ++i) strip.push_back(LV(pos(random), pos(random), c));
    const DWORD op = pick(random) == 0 ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
    Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, pick(random) != 0);
    Device()->SetRenderState(D3DRS_SRCBLEND, blends[pick(random)]);
    Device()->SetRenderState(D3DRS_DESTBLEND, blends[pick(random)]);
    std::vector<std::uint32_t> results[2];
    for (int pass = 0; pass < 2; ++pass) {
      // Both passes start from the same destination, since blended results depend on it; the
      // texture on stage 2 is then the sole difference between them.
      Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80402010u, 1.0f, 0);
      Device()->SetTexture(0, nullptr);
      Device()->SetTexture(2, pass == 1 ? unread.get() : nullptr);
      Device()->SetTextureStageState(0, D3DTSS_COLOROP, op);
      Device()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
      Strip(strip);
      const BackBufferView b = Device()->BackBuffer();
      for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) results[pass].push_back(b.At(x, y));
      }
    }
    ASSERT_EQ(results[0], results[1]) << "strip " << n;
  }
  Device()->SetTexture(2, nullptr);
}

TEST_F(DrawTest, AbsurdLineEndsAreSafeAndFast) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  SelectDiffuse();
  const auto start = std::chrono::steady_clock::now();
  // The finite extremes matter as much as NaN and infinity: doubling max or squaring 1e30
  // overflows a float to infinity.
  for (float bad : {nan, inf, -inf, max, -max, 1e30f, -3e20f}) {
    SCOPED_TRACE(bad);
    // Puts the bad value in x alone, in y alone and in both, and draws towards it as well as away
    // from it.
    EXPECT_EQ(Strip({LV(1, 1), LV(bad, 3), LV(4, bad), LV(bad, bad), LV(2, 2)}), D3D_OK);
    EXPECT_EQ(Strip({LV(bad, 0.5f * bad), LV(3, 4)}), D3D_OK);
    EXPECT_TRUE(PaddingUntouched());
  }
  // Walking a segment pixel by pixel out to 1e30 would not end in this time, so such segments have
  // to be cut or dropped before they are walked.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace
