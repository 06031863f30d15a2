// Texture sampling: point sampling at pixel centres, wrap addressing on both
// axes, textures of any size, and rows read at the texture's pitch.

#include "draw_fixture.h"

namespace {

// Texel values that name their position: 0xFF00yyxx.
std::vector<std::uint32_t> Numbered(UINT width, UINT height) {
  std::vector<std::uint32_t> t;
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) t.push_back(0xFF000000u | (y << 8) | x);
  }
  return t;
}

class SamplingTest : public DrawTest {
 protected:
  // Default stage states: texture modulated by white diffuse gives the texel.
  void DrawTextured(UINT texWidth, UINT texHeight, const std::vector<stTexturedVertex>& fan) {
    texture_ = MakeTexture(Device(), texWidth, texHeight, Numbered(texWidth, texHeight));
    Device()->SetTexture(0, texture_.get());
    Fan(fan);
  }
  // The texel (x, y) that pixel (px, py) shows.
  std::pair<int, int> TexelAt(int px, int py) {
    const std::uint32_t p = Pixel(px, py);
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
  }
  RefPtr<IDirect3DTexture8> texture_;
};

TEST_F(SamplingTest, OneTexelPerPixelMapsTexelsOntoPixels) {
  // Pixel centres 0..3 sample u = 0, 1/4, 2/4, 3/4.
  DrawTextured(4, 4, Quad(0, 0, 4, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(TexelAt(x, y), std::make_pair(x, y));
  }
}

TEST_F(SamplingTest, CoordinatesBeyondOneWrapOnBothAxes) {
  struct Case {
    const char* name;
    float u0, v0, u1, v1;
    int texelX[8];  // texel column along row 0
    int texelY[8];  // texel row along column 0
  };
  const Case cases[] = {
      {"0 to 2 repeats twice", 0, 0, 2, 2, {0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"negative coordinates", -1, -2, 1, 0, {0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"far from the origin", 1000, -999, 1002, -997, {0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"running backwards", 2, 1, 0, -1, {0, 3, 2, 1, 0, 3, 2, 1}, {0, 3, 2, 1, 0, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawTextured(4, 4, Quad(0, 0, 8, 8, 0xFFFFFFFFu, 0, c.u0, c.v0, c.u1, c.v1));
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(TexelAt(i, 0).first, c.texelX[i]) << "column " << i;
      EXPECT_EQ(TexelAt(0, i).second, c.texelY[i]) << "row " << i;
    }
  }
}

TEST_F(SamplingTest, TexelIsTheFloorOfTheCoordinateAtThePixelCentre) {
  // u steps by 3/8 texel per pixel from 0.5/4 at pixel 0: texel floor(s)
  // with s = 0.5, 0.875, 1.25, 1.625, 2.0, 2.375, 2.75, 3.125.
  const float du = 3.0f / 8 / 4;  // per pixel, in u
  DrawTextured(4, 1, Quad(0, 0, 8, 1, 0xFFFFFFFFu, 0, 0.5f / 4, 0, 0.5f / 4 + 8 * du, 1));
  const int expected[8] = {0, 0, 1, 1, 2, 2, 2, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(TexelAt(x, 0).first, expected[x]) << x;
}

TEST_F(SamplingTest, TexturesOfAnySizeWrapAtTheirOwnSize) {
  // 3 x 5 texels, u and v running 0..2 over 6 x 10 pixels (the target
  // shows the first 8 x 8).
  DrawTextured(3, 5, Quad(0, 0, 6, 10, 0xFFFFFFFFu, 0, 0, 0, 2, 2));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(TexelAt(x, 0).first, x % 3);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(TexelAt(0, y).second, y % 5);
}

TEST_F(SamplingTest, EveryRowIsReadAtThePitch) {
  // A 3 x 2 texture: the second row starts at the pitch, not at 12 bytes.
  DrawTextured(3, 2, Quad(0, 0, 3, 2));
  EXPECT_EQ(TexelAt(0, 1), std::make_pair(0, 1));
  EXPECT_EQ(TexelAt(2, 1), std::make_pair(2, 1));
}

TEST_F(SamplingTest, FanWithoutTextureShowsItsDiffuseColour) {
  Device()->SetTexture(0, nullptr);
  Fan(Quad(0, 0, 8, 8, 0xFF123456u));
  EXPECT_EQ(Pixel(3, 3), 0xFF123456u);
}

TEST(TexturePitch, RowsArePaddedPastFourBytesPerTexelToSixtyFourByteMultiples) {
  struct Case {
    UINT width;
    int pitch;
  };
  auto device = CreateOffscreenDevice(4, 4);
  for (const Case c : {Case{1, 64}, Case{3, 64}, Case{15, 64}, Case{16, 128}, Case{17, 128},
                       Case{640, 2624}}) {
    SCOPED_TRACE(c.width);
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(device->CreateTexture(c.width, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK), D3D_OK);
    EXPECT_EQ(locked.Pitch, c.pitch);
    EXPECT_GT(locked.Pitch, static_cast<int>(c.width * 4));
    t->UnlockRect(0);
    EXPECT_EQ(t->Release(), 0u);
  }
}

}  // namespace
