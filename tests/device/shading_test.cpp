// The texture-stage chain and alpha blending, with exact expected values.

#include <cctype>
#include <iterator>
#include <random>

#include "device/shading.h"
#include "draw_fixture.h"

namespace {

// One case: the states, the inputs and the exact pixel they give. Colours are packed as alpha,
// red, green, blue from the high byte down.
struct ChainCase {
  const char* name;
  std::vector<StageSetting> settings;  // on top of the default states
  bool textured;
  D3DCOLOR diffuse;
  D3DCOLOR specular;
  D3DCOLOR expected;
};

// Alpha 128, red 64, green 32, blue 16: the channels all differ, so a swapped or shifted channel
// changes the result.
constexpr D3DCOLOR kTexel = 0x80402010u;

class ChainTest : public DrawTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, GivesTheExactColour) {
  const ChainCase& c = GetParam();
  auto texture = MakeTexture(Device(), 1, 1, {kTexel});
  // Without a texture, a texture argument has to read as opaque white: diffuse 0x7F123456 under
  // the default states gives 0xFF123456, with the colour multiplied by 1 and the alpha taken from
  // the absent texture.
  Device()->SetTexture(0, c.textured ? texture.get() : nullptr);
  // Applied in table order over the defaults, so a later setting of the same state wins.
  for (const StageSetting& s : c.settings) {
    ASSERT_EQ(Device()->SetTextureStageState(s.stage, s.type, s.value), D3D_OK);
  }
  Fan(Quad(0, 0, 8, 8, c.diffuse, c.specular));
  // For the bitmap fill case, stage 0 gives 0x80201008 and stage 1 adds specular 0x10F00102: alpha
  // 0x90, red 0x20 + 0xF0 held at 0xFF, green 0x11, blue 0x0A. The quad has one colour and the
  // texture one texel, so another covered pixel would do as well.
  EXPECT_EQ(Pixel(3, 3), c.expected) << std::hex << Pixel(3, 3);
}

// Texel 0x80402010 modulated by diffuse 0xFF808080: 0x40 x 0x80 / 255 =
// 32.1 -> 0x20, 0x20 x 0x80 / 255 = 16.06 -> 0x10, 0x10 x 0x80 / 255 = 8.03
// -> 0x08; alpha selects the texel's 0x80.
const ChainCase kChainCases[] = {
    {"default states modulate colour and select texture alpha", {}, true, 0xFF808080u, 0, 0x80201008u},
    {"default states without a texture give the diffuse colour", {}, false, 0x7F123456u, 0, 0xFF123456u},
    {"select diffuse colour and alpha",
     {{0, D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
      {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE}},
     true, 0x11223344u, 0, 0x11223344u},
    {"modulate rounds to nearest",
     {{0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
      {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}},
     true, 0xFF7F8081u, 0, 0x80201008u},
    {"modulate by white keeps the texel",
     {{0, D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}},
     true, 0xFFFFFFFFu, 0, kTexel},
    {"add saturates at 255",
     {{0, D3DTSS_COLOROP, D3DTOP_ADD}, {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
      {0, D3DTSS_ALPHAOP, D3DTOP_ADD}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}},
     true, 0x90C0E0F0u, 0, 0xFFFFFFFFu},
    {"add below saturation",
     {{0, D3DTSS_COLOROP, D3DTOP_ADD}, {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
      {0, D3DTSS_ALPHAOP, D3DTOP_ADD}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}},
     true, 0x01010101u, 0, 0x81412111u},
    {"colour disabled at stage 0 gives the diffuse colour",
     {{0, D3DTSS_COLOROP, D3DTOP_DISABLE}}, true, 0x44556677u, 0, 0x44556677u},
    {"alpha disabled at stage 0 passes the diffuse alpha",
     {{0, D3DTSS_ALPHAOP, D3DTOP_DISABLE}}, true, 0x33FFFFFFu, 0, 0x33402010u},
    {"specular reads as an argument",
     {{0, D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {0, D3DTSS_COLORARG1, D3DTA_SPECULAR},
      {0, D3DTSS_ALPHAARG1, D3DTA_SPECULAR}},
     true, 0xFFFFFFFFu, 0x0A0B0C0Du, 0x0A0B0C0Du},
    {"texture times diffuse plus specular, as bitmap fills draw",
     {std::begin(kBitmapFillStages), std::end(kBitmapFillStages)},
     true, 0xFF808080u, 0x10F00102u, 0x90FF110Au},
    {"a stage after the disabled one has no effect",
     {{1, D3DTSS_COLOROP, D3DTOP_DISABLE}, {2, D3DTSS_COLOROP, D3DTOP_ADD},
      {2, D3DTSS_COLORARG1, D3DTA_SPECULAR}},
     true, 0xFFFFFFFFu, 0x00FFFFFFu, kTexel},
    {"stage 1 alpha disabled keeps stage 0 alpha",
     {{1, D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {1, D3DTSS_COLORARG1, D3DTA_SPECULAR},
      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}},
     true, 0xFFFFFFFFu, 0x00010203u, 0x80010203u},
    {"current at stage 1 is stage 0's result",
     {{1, D3DTSS_COLOROP, D3DTOP_MODULATE}, {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
      {1, D3DTSS_COLORARG2, D3DTA_DIFFUSE}},
     true, 0xFF808080u, 0, 0x80100804u},
};

INSTANTIATE_TEST_SUITE_P(Stages, ChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores. Two case
                           // names that differ just in punctuation would end up equal, and
                           // googletest rejects duplicates.
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST(DivRound255, IsTheNearestIntegerForEveryProductAndSum) {
  // The upper end, 130050, is the sum of two products of 255 by 255, the largest value that
  // weighting two channels can give.
  for (int x = 0; x <= 2 * 255 * 255; ++x) {
    // There are no ties to settle: 255 is odd, so no integer divided by 255 ends in exactly one
    // half. 127 gives 0 and 128 gives 1.
    const int nearest = static_cast<int>(static_cast<double>(x) / 255.0 + 0.5);
    ASSERT_EQ(DivRound255(x), nearest) << x;
  }
}

TEST(Blend, SourceAlphaOverMatchesTheFormulaForEveryValue) {
  const BlendState over{true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t s = 0; s < 256; ++s) {
      // Steps of 3 cut the work to about 5.6 million pairs and still include both 0 and 255, since
      // 255 is a multiple of 3.
      for (std::uint32_t d = 0; d < 256; d += 3) {
        // Each channel its own value, to catch carries between lanes.
        const D3DCOLOR src = (a << 24) | (s << 16) | ((255 - s) << 8) | (s ^ 0x5A);
        const D3DCOLOR dst = ((255 - d) << 24) | (d << 16) | ((d ^ 0xA5) << 8) | (255 - d);
        D3DCOLOR expected = 0;
        for (int ch = 0; ch < 4; ++ch) {
          // The weights a and 255 - a add up to 255, so the result stays within 0 to 255 and needs
          // no clamp. The alpha channel is blended by the same formula as the colours.
          const int v = DivRound255(ChannelOf(src, ch) * static_cast<int>(a) +
                                    ChannelOf(dst, ch) * (255 - static_cast<int>(a)));
          expected |= static_cast<D3DCOLOR>(v) << (8 * ch);
        }
        ASSERT_EQ(BlendSrcAlphaOver(src, dst), expected) << std::hex << src << " over " << dst;
        // The general function, given the states that mean source over, must agree with the
        // dedicated one bit for bit.
        ASSERT_EQ(BlendPixel(over, src, dst), expected);
      }
    }
  }
}

TEST_F(DrawTest, AlphaBlendingPutsTheFillOverTheTarget) {
  SelectDiffuse();
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Fan(Quad(0, 0, 8, 8, 0x80FF0000u));
  // red 255 x 128 / 255 = 128, blue 255 x 127 / 255 = 127, alpha
  // (128 x 128 + 255 x 127) / 255 = 191.25 -> 191.
  EXPECT_EQ(Pixel(2, 2), 0xBF80007Fu);
}

TEST_F(DrawTest, BlendingOffReplacesTheTarget) {
  SelectDiffuse();
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  // No blend state is set, so this relies on blending being off by default. The source is stored
  // whole, its alpha 0x80 included, where source-alpha blending would have left 0xBF80007F.
  Fan(Quad(0, 0, 8, 8, 0x80FF0000u));
  EXPECT_EQ(Pixel(2, 2), 0x80FF0000u);
}

class OpaqueTargetTest : public DrawTest {
 protected:
  OpaqueTargetTest() : DrawTest(8, 8, D3DFMT_X8R8G8B8) {}
};

TEST_F(OpaqueTargetTest, XRGBTargetKeepsEveryPixelOpaque) {
  SelectDiffuse();
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
  // The clear asks for alpha 0 and the fill below for 0x12, yet both must read back as 0xFF with
  // the colour bits unchanged.
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
  Fan(Quad(0, 0, 8, 8, 0x12345678u));
  EXPECT_EQ(Pixel(2, 2), 0xFF345678u);
}

TEST_F(DrawTest, GouraudColoursAreThePlaneAtPixelCentresRounded) {
  SelectDiffuse();
  // Red rises 10 per pixel from x = 0, green 0.5 per pixel down the rows.
  Fan({TV(0, 0, 0, 0, 0xFF000000u), TV(8, 0, 0, 0, 0xFF500000u), TV(8, 8, 0, 0, 0xFF500400u),
       TV(0, 8, 0, 0, 0xFF000400u)});
  // Row 0 is the top edge of the fan's first triangle and column 0 the left edge of its second, so
  // the two checks cover both. 0x50 is 80 over 8 pixels; pixel x takes the value at x itself,
  // because pixel centres lie on whole coordinates.
  for (int x = 0; x < 8; ++x) EXPECT_EQ((Pixel(x, 0) >> 16) & 0xFF, 10u * x) << x;
  const std::uint32_t greens[8] = {0, 1, 1, 2, 2, 3, 3, 4};  // 0.5 rounds up
  for (int y = 0; y < 8; ++y) EXPECT_EQ((Pixel(0, y) >> 8) & 0xFF, greens[y]) << y;
}

// A texture on a stage that nothing reads changes which inner path draws
// the fan, never its pixels.
class PathAgreementTest : public DrawTest {
 protected:
  PathAgreementTest() : DrawTest(40, 30) {}
};

TEST_F(PathAgreementTest, FastAndGeneralPathsGiveTheSamePixels) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> pos(-10, 50);
  std::uniform_real_distribution<float> uv(-3, 3);
  std::uniform_int_distribution<std::uint32_t> colour;
  // Neither side is a power of two, so coordinates that wrap must do so at the true size.
  std::vector<std::uint32_t> texels(5 * 7);
  for (auto& t : texels) t = colour(random);
  auto texture = MakeTexture(Device(), 5, 7, texels);
  auto unread = MakeTexture(Device(), 2, 2, {1, 2, 3, 4});
  // The bitmap fills' states, blended.
  Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Random corners can wind either way, and culling would drop some of the triangles from the
  // comparison.
  Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  Device()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Device()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  Device()->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  Device()->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  Device()->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_SPECULAR);
  Device()->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Device()->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_ADD);
  Device()->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  Device()->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_SPECULAR);

  for (int n = 0; n < 60; ++n) {
    const D3DCOLOR diffuse = colour(random);
    // Limits each specular channel to 63, so the sum in stage 1 saturates only where the stage 0
    // channel is above 192.
    const D3DCOLOR specular = colour(random) & 0x3F3F3F3Fu;
    std::vector<stTexturedVertex> fan;
    for (int i = 0; i < 5; ++i) fan.push_back(TV(pos(random), pos(random), uv(random), uv(random), diffuse, specular));
    for (bool textured : {true, false}) {
      Device()->SetTexture(0, textured ? texture.get() : nullptr);
      std::vector<std::uint32_t> results[2];
      for (int pass = 0; pass < 2; ++pass) {
        // Blending reads the target, so each pass needs the same starting pixels.
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80402010u, 1.0f, 0);
        Device()->SetTexture(2, pass == 1 ? unread.get() : nullptr);
        Fan(fan);
        const BackBufferView b = Device()->BackBuffer();
        for (int y = 0; y < b.height; ++y) {
          for (int x = 0; x < b.width; ++x) results[pass].push_back(b.At(x, y));
        }
      }
      // The generator has a fixed seed, so the fan number in the message points at the same fan on
      // a repeated run.
      ASSERT_EQ(results[0], results[1]) << "fan " << n << (textured ? " textured" : " untextured");
    }
  }
  Device()->SetTexture(2, nullptr);
}

}  // namespace
