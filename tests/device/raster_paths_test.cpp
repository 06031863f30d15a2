// Whole random scenes drawn through the device with every kernel set give
// the pixels of the portable set, which in turn gives those of the general
// per-pixel stage chain.

#include <random>
#include <string>

#include "base/kernels.h"
#include "draw_fixture.h"

namespace {

// ---- Random scenes ---------------------------------------------------------

constexpr int kWidth = 61;
constexpr int kHeight = 47;

struct TextureSpec {
  UINT width, height;
  std::vector<std::uint32_t> texels;
};

struct Draw {
  StageState stages[kNumStages];
  int texture[kNumStages];  // index into the scene's textures, -1 for none
  bool blend;
  DWORD srcBlend, destBlend;
  DWORD cull;
  std::vector<stTexturedVertex> fan;
};

struct Scene {
  D3DFORMAT format;
  D3DCOLOR clear;
  std::vector<TextureSpec> textures;
  std::vector<Draw> draws;
};

class SceneMaker {
 public:
  explicit SceneMaker(unsigned seed) : random_(seed) {}

  Scene Make(int drawCount) {
    Scene scene;
    scene.format = Chance(2) ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    scene.clear = Bits();
    // Odd and power-of-two sizes, single rows and columns, one texel.
    const UINT sizes[][2] = {{1, 1},  {5, 3},  {16, 16}, {17, 13},
                             {64, 2}, {1, 33}, {100, 7}, {9, 40}};
    for (const auto& s : sizes) {
      TextureSpec t{s[0], s[1], {}};
      const int alpha = Pick(4);  // random, opaque, clear, or a mask of both
      for (UINT i = 0; i < s[0] * s[1]; ++i) {
        std::uint32_t texel = Bits();
        if (alpha == 1) texel |= 0xFF000000u;
        if (alpha == 2) texel &= 0x00FFFFFFu;
        if (alpha == 3) texel = (texel & 0x00FFFFFFu) | (Chance(2) ? 0xFF000000u : 0u);
        t.texels.push_back(texel);
      }
      scene.textures.push_back(std::move(t));
    }
    for (int n = 0; n < drawCount; ++n) scene.draws.push_back(MakeDraw(scene));
    return scene;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }
  std::uint32_t Bits() { return std::uniform_int_distribution<std::uint32_t>()(random_); }
  double Real(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
  }

  D3DCOLOR Colour() {
    // Opaque white, no alpha, full alpha, or anything.
    switch (Pick(5)) {
      case 0:
        return 0xFFFFFFFFu;
      case 1:
        return Bits() & 0x00FFFFFFu;
      case 2:
        return Bits() | 0xFF000000u;
      default:
        return Bits();
    }
  }

  Draw MakeDraw(const Scene& scene) {
    Draw d{};
    const DWORD ops[] = {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_MODULATE, D3DTOP_ADD};
    const DWORD args[] = {D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_SPECULAR, D3DTA_CURRENT};
    const bool bitmapFill = Pick(3) != 0;
    if (bitmapFill) {
      d.stages[0] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                     D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};
      d.stages[1] = {D3DTOP_ADD, D3DTA_SPECULAR, D3DTA_CURRENT,
                     D3DTOP_ADD, D3DTA_CURRENT,  D3DTA_SPECULAR};
      d.stages[2] = DefaultStageState(2);
    } else {
      for (StageState& st : d.stages) {
        st = {ops[Pick(4)], args[Pick(4)], args[Pick(4)],
              ops[Pick(4)], args[Pick(4)], args[Pick(4)]};
      }
    }
    const int textureCount = static_cast<int>(scene.textures.size());
    d.texture[0] = Chance(8) ? -1 : Pick(textureCount);
    // A texture on a later stage sends the fan down the general path.
    d.texture[1] = !bitmapFill && Chance(6) ? Pick(textureCount) : -1;
    d.texture[2] = !bitmapFill && Chance(6) ? Pick(textureCount) : -1;
    const DWORD blends[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
    d.blend = !Chance(4);
    const bool over = bitmapFill || Chance(2);
    d.srcBlend = over ? D3DBLEND_SRCALPHA : blends[Pick(4)];
    d.destBlend = over ? D3DBLEND_INVSRCALPHA : blends[Pick(4)];
    d.cull = Chance(4) ? D3DCULL_CCW : D3DCULL_NONE;

    // Colours shared by the fan (as bitmap fills have them), or per vertex.
    const bool shared = !Chance(6);
    const D3DCOLOR diffuse = Colour();
    const D3DCOLOR specular = Chance(2) ? 0 : Bits() & 0x3F3F3F3Fu;
    // u and v an affine map of the position: magnified, minified, rotated
    // or axis-aligned, around small, negative or huge offsets.
    const double scale = Chance(3) ? Real(-0.3, 0.3) : Real(-0.02, 0.02);
    const bool aligned = Chance(3);
    const double a = Real(-1, 1) * scale, b = aligned ? 0 : Real(-1, 1) * scale;
    const double c = aligned ? 0 : Real(-1, 1) * scale, e = Real(-1, 1) * scale;
    const double offsets[] = {Real(-4, 4), Real(-4, 4) * 1e5, Real(-1, 1) * 3e9};
    const double u0 = offsets[Pick(3)], v0 = offsets[Pick(3)];
    // Corners inside, across every edge, or far beyond the guard band.
    const int corners = 3 + Pick(4);
    const double reach = Chance(10) ? 4e7 : 40;
    const double cx = Real(-10, kWidth + 10), cy = Real(-10, kHeight + 10);
    for (int i = 0; i < corners; ++i) {
      const double x = cx + Real(-reach, reach);
      const double y = cy + Real(-reach, reach);
      const D3DCOLOR vd = shared ? diffuse : Colour();
      const D3DCOLOR vs = shared ? specular : Bits() & 0x3F3F3F3Fu;
      d.fan.push_back(TV(static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(u0 + a * x + b * y),
                         static_cast<float>(v0 + c * x + e * y), vd, vs));
    }
    return d;
  }

  std::mt19937 random_;
};

// The whole back buffer, padding included, after drawing the scene on the
// active path. With `generalChain`, an extra texture on stage 2 that no
// stage reads sends every fan through the general per-pixel chain.
std::vector<std::uint32_t> Render(const Scene& scene, bool generalChain = false) {
  auto device = CreateOffscreenDevice(kWidth, kHeight, scene.format);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, scene.clear, 1.0f, 0);
  std::vector<RefPtr<IDirect3DTexture8>> textures;
  for (const TextureSpec& t : scene.textures) {
    textures.push_back(MakeTexture(device.get(), t.width, t.height, t.texels));
  }
  auto unread = MakeTexture(device.get(), 3, 2, {1, 2, 3, 4, 5, 6});
  device->SetVertexShader(kTexturedVertexFormat);
  for (const Draw& d : scene.draws) {
    for (DWORD s = 0; s < kNumStages; ++s) {
      const StageState& st = d.stages[s];
      device->SetTextureStageState(s, D3DTSS_COLOROP, st.colorOp);
      device->SetTextureStageState(s, D3DTSS_COLORARG1, st.colorArg1);
      device->SetTextureStageState(s, D3DTSS_COLORARG2, st.colorArg2);
      device->SetTextureStageState(s, D3DTSS_ALPHAOP, st.alphaOp);
      device->SetTextureStageState(s, D3DTSS_ALPHAARG1, st.alphaArg1);
      device->SetTextureStageState(s, D3DTSS_ALPHAARG2, st.alphaArg2);
      device->SetTexture(s, d.texture[s] >= 0 ? textures[d.texture[s]].get() : nullptr);
    }
    if (generalChain && d.texture[2] < 0) {
      // The chain reaches stage 2 only when no earlier stage ends it, and
      // stops there when its colour operation is off; keep it unread.
      const bool read = d.stages[0].colorOp != D3DTOP_DISABLE &&
                        d.stages[1].colorOp != D3DTOP_DISABLE &&
                        d.stages[2].colorOp != D3DTOP_DISABLE;
      if (!read) device->SetTexture(2, unread.get());
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, d.blend);
    device->SetRenderState(D3DRS_SRCBLEND, d.srcBlend);
    device->SetRenderState(D3DRS_DESTBLEND, d.destBlend);
    device->SetRenderState(D3DRS_CULLMODE, d.cull);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(d.fan.size() - 2), d.fan.data(),
                            sizeof(stTexturedVertex));
  }
  const BackBufferView b = device->BackBuffer();
  return std::vector<std::uint32_t>(b.pixels,
                                    b.pixels + static_cast<std::size_t>(b.pitch / 4) * b.height);
}

// Where two renderings first differ, for the failure message.
std::string FirstDifference(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
  const int rowPixels = IDirect3DTexture8::PitchFor(kWidth) / 4;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel %zu,%zu: %08X against %08X", i % rowPixels,
                    i / rowPixels, a[i], b[i]);
      return text;
    }
  }
  return "sizes differ";
}

TEST(RandomScenes, ThePlainPathGivesThePixelsOfTheGeneralChain) {
  ScopedKernelSet use(KernelSet::Portable);
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const Scene scene = SceneMaker(seed).Make(40);
    const auto plain = Render(scene);
    const auto general = Render(scene, true);
    ASSERT_EQ(plain, general) << "scene " << seed << ", " << FirstDifference(plain, general);
  }
}

class RandomScenesOnEveryPath : public ::testing::TestWithParam<KernelSet> {};

TEST_P(RandomScenesOnEveryPath, GiveThePixelsOfThePlainPath) {
  const KernelSet path = GetParam();
  if (!KernelSetAvailable(path)) GTEST_SKIP() << KernelSetName(path) << " is not available here";
  for (unsigned seed = 100; seed < 140; ++seed) {
    const Scene scene = SceneMaker(seed).Make(60);
    std::vector<std::uint32_t> plain, fast;
    {
      ScopedKernelSet use(KernelSet::Portable);
      plain = Render(scene);
    }
    {
      ScopedKernelSet use(path);
      fast = Render(scene);
    }
    ASSERT_EQ(fast, plain) << "scene " << seed << ", " << FirstDifference(fast, plain);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, RandomScenesOnEveryPath, ::testing::ValuesIn(kAllKernelSets),
                         [](const auto& info) { return std::string(KernelSetName(info.param)); });

}  // namespace
