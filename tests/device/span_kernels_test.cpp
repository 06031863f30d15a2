// The textured-fill span kernel: the forms the stage chain is recognised in,
// and the vector kernels of every kernel set against the portable one, span by
// span, over random walks, textures, colours and targets.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/kernels.h"
#include "device/modulate_add_kernels.h"
#include "device/texture.h"
#include "player/draw_states.h"

namespace {

// ---- The forms -----------------------------------------------------------

std::uint32_t FormValue(const ModulateAdd& ma, int channel, int v) {
  const int x = DivRound255(v * ma.mul[channel]) + ma.add[channel];
  return static_cast<std::uint32_t>(x < 255 ? x : 255) << (8 * channel);
}

// Whether the form gives every entry of the chain's tables.
::testing::AssertionResult SameAsTheChain(const StageState (&stages)[kNumStages], D3DCOLOR diffuse,
                                          D3DCOLOR specular, const ModulateAdd& ma) {
  ChannelTables tables;
  BuildChannelTables(stages, diffuse, specular, &tables);
  for (int ch = 0; ch < 4; ++ch) {
    for (int v = 0; v < 256; ++v) {
      if (tables.table[ch][v] != FormValue(ma, ch, v)) {
        return ::testing::AssertionFailure()
               << "channel " << ch << " texel " << v << ": chain " << std::hex
               << tables.table[ch][v] << ", form " << FormValue(ma, ch, v);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

StageState Stage(DWORD colorOp, DWORD c1, DWORD c2, DWORD alphaOp, DWORD a1, DWORD a2) {
  return StageState{colorOp, c1, c2, alphaOp, a1, a2};
}

struct FormCase {
  const char* name;
  StageState stages[kNumStages];
  bool hasForm;
};

// The stages as the player's bitmap fills leave them on a fresh device.
FormCase BitmapFillCase() {
  FormCase c{"bitmap fills: texture x diffuse + specular",
             {DefaultStageState(0), DefaultStageState(1), DefaultStageState(2)},
             true};
  for (const StageSetting& s : kBitmapFillStages) {
    StageState& st = c.stages[s.stage];
    switch (s.type) {
      case D3DTSS_COLOROP: st.colorOp = s.value; break;
      case D3DTSS_COLORARG1: st.colorArg1 = s.value; break;
      case D3DTSS_COLORARG2: st.colorArg2 = s.value; break;
      case D3DTSS_ALPHAOP: st.alphaOp = s.value; break;
      case D3DTSS_ALPHAARG1: st.alphaArg1 = s.value; break;
      case D3DTSS_ALPHAARG2: st.alphaArg2 = s.value; break;
    }
  }
  return c;
}

// D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_SPECULAR, D3DTA_CURRENT.
constexpr DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, S = D3DTA_SPECULAR, C = D3DTA_CURRENT;
constexpr DWORD kOff = D3DTOP_DISABLE, kSel = D3DTOP_SELECTARG1, kMul = D3DTOP_MODULATE,
                kAdd = D3DTOP_ADD;

const FormCase kFormCases[] = {
    BitmapFillCase(),
    {"default states", {DefaultStageState(0), DefaultStageState(1), DefaultStageState(2)}, true},
    {"constants only",
     {Stage(kAdd, D, S, kMul, S, D), Stage(kOff, T, C, kOff, T, C), Stage(kOff, T, C, kOff, T, C)},
     true},
    {"white textures of later stages",
     {Stage(kSel, T, C, kSel, D, C), Stage(kMul, C, T, kAdd, T, C), Stage(kOff, T, C, kOff, T, C)},
     true},
    {"texel times itself",
     {Stage(kMul, T, T, kSel, T, C), Stage(kOff, T, C, kOff, T, C), Stage(kOff, T, C, kOff, T, C)},
     false},
    {"texel plus itself",
     {Stage(kSel, T, C, kAdd, T, T), Stage(kOff, T, C, kOff, T, C), Stage(kOff, T, C, kOff, T, C)},
     false},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class FormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormTest, IsFoundExactlyWhenTheChainHasOne) {
  const FormCase& c = GetParam();
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint32_t> colour;
  // Colours whose channels are often 0 or 255, where the forms simplify.
  const std::uint32_t special[] = {0x00000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0x00FF00FFu};
  for (int n = 0; n < 40; ++n) {
    D3DCOLOR diffuse = colour(random), specular = colour(random);
    if (n < 16) {
      diffuse = special[n % 4];
      specular = special[n / 4];
    }
    ModulateAdd ma{};
    ASSERT_EQ(ModulateAddOf(c.stages, diffuse, specular, &ma), c.hasForm)
        << std::hex << diffuse << " " << specular;
    if (c.hasForm) {
      EXPECT_TRUE(SameAsTheChain(c.stages, diffuse, specular, ma));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, FormTest, ::testing::ValuesIn(kFormCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(ModulateAddOf, BitmapFillsTakeTheColoursAsMultipliersAndAddends) {
  const FormCase fill = BitmapFillCase();
  ModulateAdd ma{};
  ASSERT_TRUE(ModulateAddOf(fill.stages, 0x80402010u, 0x01020304u, &ma));
  EXPECT_EQ((std::vector<int>{ma.mul[0], ma.mul[1], ma.mul[2], ma.mul[3]}),
            (std::vector<int>{0x10, 0x20, 0x40, 0x80}));
  EXPECT_EQ((std::vector<int>{ma.add[0], ma.add[1], ma.add[2], ma.add[3]}),
            (std::vector<int>{0x04, 0x03, 0x02, 0x01}));
}

TEST(ModulateAddOf, EveryFormFoundInRandomStatesIsTheChainsOwn) {
  std::mt19937 random(11);
  const DWORD ops[] = {kOff, kSel, kMul, kAdd};
  const DWORD args[] = {T, D, S, C};
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  auto channel = [&] {
    const int r = pick(random);
    return r == 0 ? 0 : r == 1 ? 255 : byte(random);
  };
  int found = 0;
  for (int n = 0; n < 3000; ++n) {
    StageState stages[kNumStages];
    for (StageState& st : stages) {
      st = Stage(ops[pick(random)], args[pick(random)], args[pick(random)], ops[pick(random)],
                 args[pick(random)], args[pick(random)]);
    }
    D3DCOLOR diffuse = 0, specular = 0;
    for (int ch = 0; ch < 4; ++ch) {
      diffuse |= static_cast<D3DCOLOR>(channel()) << (8 * ch);
      specular |= static_cast<D3DCOLOR>(channel()) << (8 * ch);
    }
    ModulateAdd ma{};
    if (!ModulateAddOf(stages, diffuse, specular, &ma)) continue;
    ++found;
    ASSERT_TRUE(SameAsTheChain(stages, diffuse, specular, ma)) << "state " << n;
  }
  EXPECT_GT(found, 1000);  // the random states reached many forms
}

// ---- The kernels -----------------------------------------------------------

// A texture laid out as the device lays it out, in a buffer of exactly its
// rows, so that a read past its end is caught by the address sanitizer.
struct TestTexture {
  std::vector<std::uint32_t> texels;
  TextureView view;
};

enum class AlphaKind { kRandom, kOpaque, kClear, kMask };

TestTexture MakeTestTexture(int width, int height, AlphaKind alpha, std::mt19937& random) {
  TestTexture t;
  const int pitch = IDirect3DTexture8::PitchFor(static_cast<UINT>(width)) / 4;
  t.texels.resize(static_cast<std::size_t>(pitch) * height);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (std::uint32_t& texel : t.texels) {
    texel = bits(random);
    switch (alpha) {
      case AlphaKind::kRandom:
        break;
      case AlphaKind::kOpaque:
        texel |= 0xFF000000u;
        break;
      case AlphaKind::kClear:
        texel &= 0x00FFFFFFu;
        break;
      case AlphaKind::kMask:
        texel = (texel & 0x00FFFFFFu) | ((texel & 0x10000000u) ? 0xFF000000u : 0u);
        break;
    }
  }
  t.view = {t.texels.data(), width, height, pitch};
  return t;
}

struct WalkCase {
  double u, dudx, v, dvdx;
};

// Starts and steps in texture units: small, negative, huge, on texel edges,
// zero, one texel per pixel forwards and backwards, minifying and
// magnifying, and steps that wrap round the texture within a pixel.
double RandomCoordinate(std::mt19937& random, int size) {
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_real_distribution<double> unit(-3, 3);
  std::uniform_int_distribution<int> whole(-100000, 100000);
  switch (kind(random)) {
    case 0:
      return unit(random);
    case 1:
      return static_cast<double>(whole(random)) / size;  // on a texel edge
    case 2:
      return unit(random) * 1e6;
    case 3:
      return unit(random) * 2e9;
    case 4:
      return -1.0 / (size * 4096.0);  // just below zero
    default:
      return unit(random) * 1e-3;
  }
}

double RandomStep(std::mt19937& random, int size) {
  std::uniform_int_distribution<int> kind(0, 7);
  std::uniform_real_distribution<double> unit(-1, 1);
  switch (kind(random)) {
    case 0:
      return 0;
    case 1:
      return 1.0 / size;
    case 2:
      return -1.0 / size;
    case 3:
      return unit(random) * 0.5 / size;  // magnified
    case 4:
      return unit(random) * 3.0 / size;  // around one texel a pixel
    case 5:
      return unit(random) * 40.0;  // many wraps a pixel
    case 6:
      return 1.0 + unit(random) * 1e-9;  // whole turns, nearly
    default:
      return unit(random) * 1e-7;
  }
}

class SpanKernelTest : public ::testing::TestWithParam<KernelSet> {};

TEST_P(SpanKernelTest, GivesThePlainPixelsForRandomSpans) {
  const KernelSet path = GetParam();
  if (!KernelSetAvailable(path)) GTEST_SKIP() << KernelSetName(path) << " is not available here";
  std::mt19937 random(2024);
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1},  {1, 9},   {7, 1},   {3, 5},   {16, 16},   {17, 13},
                        {64, 3}, {100, 7}, {33, 65}, {255, 2}, {16384, 1}, {1, 16384}};
  const AlphaKind alphas[] = {AlphaKind::kRandom, AlphaKind::kOpaque, AlphaKind::kClear,
                              AlphaKind::kMask};
  std::vector<TestTexture> textures;
  for (const Size& s : sizes) {
    for (AlphaKind a : alphas) textures.push_back(MakeTestTexture(s.width, s.height, a, random));
  }
  std::uniform_int_distribution<std::size_t> pickTexture(0, textures.size() - 1);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> shortCount(1, 40);
  std::uniform_int_distribution<std::uint32_t> bits;
  constexpr int kGuard = 8;
  constexpr std::uint32_t kSentinel = 0xDEADBEEFu;

  for (int n = 0; n < 4000; ++n) {
    const TestTexture& tex = textures[pickTexture(random)];
    const int w = tex.view.width, h = tex.view.height;
    const TexelWalk walk(tex.view, RandomCoordinate(random, w), RandomStep(random, w),
                         RandomCoordinate(random, h), RandomStep(random, h));
    ModulateAdd ma{};
    const int kind = pick(random);
    for (int ch = 0; ch < 4; ++ch) {
      const int r = pick(random);
      ma.mul[ch] = static_cast<std::uint8_t>(kind == 0 || r == 0 ? 255 : r == 1 ? 0 : byte(random));
      ma.add[ch] = static_cast<std::uint8_t>(kind == 0 || r != 3 ? 0 : byte(random));
    }
    const bool blendOver = pick(random) != 0;
    const std::uint32_t forced = pick(random) == 0 ? 0xFF000000u : 0u;
    const int count = n % 10 == 0 ? 300 + shortCount(random) : shortCount(random);

    std::vector<std::uint32_t> expected(count + 2 * kGuard, kSentinel);
    for (int i = 0; i < count; ++i) expected[kGuard + i] = bits(random);
    std::vector<std::uint32_t> actual = expected;
    const TexelWalk::Steps steps{walk.s.step, walk.t.step};
    ModulateAddKernel plain, fast;
    plain.Prepare(KernelSet::Portable, tex.view, steps, ma, blendOver, forced);
    fast.Prepare(path, tex.view, steps, ma, blendOver, forced);
    // The row ends right after the span, or a few pixels on, or with the
    // guard pixels (which must come back unchanged).
    const int rowRoom = pick(random) == 0 ? 0 : pick(random) == 0 ? pick(random) : kGuard;
    plain.Span(expected.data() + kGuard, count, walk, expected.data() + kGuard + count + rowRoom);
    fast.Span(actual.data() + kGuard, count, walk, actual.data() + kGuard + count + rowRoom);
    ASSERT_EQ(actual, expected) << "span " << n << ": " << count << " pixels on a " << w << " x "
                                << h << " texture, s " << walk.s.pos << " + " << walk.s.step
                                << ", t " << walk.t.pos << " + " << walk.t.step;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, SpanKernelTest, ::testing::ValuesIn(kAllKernelSets),
                         [](const auto& info) { return std::string(KernelSetName(info.param)); });

TEST(SpanConstants, LaneOffsetsAreWholeStepsOfTheScalarWalk) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(16) * 5);
  const TextureView view{texels.data(), 7, 5, 16};
  // 2.75 texels across and 4.5 rows down a pixel: lanes wrap on both axes.
  const TexelWalk walk(view, 0, 2.75 / 7, 0, 4.5 / 5);
  const TexelWalk::Steps steps{walk.s.step, walk.t.step};
  for (KernelSet path : {KernelSet::SSE2, KernelSet::AVX2}) {
    SCOPED_TRACE(KernelSetName(path));
    ModulateAddKernel kernel;
    kernel.Prepare(path, view, steps, ModulateAdd{}, true, 0);
    const SpanConstants& c = kernel.Constants();
    TexelWalk scalar = walk;
    for (int k = 0; k < SpanConstants::kMaxLanes; ++k) {
      EXPECT_EQ(c.s.offsetWhole[k], scalar.s.Index()) << k;
      EXPECT_EQ(c.t.offsetWhole[k], scalar.t.Index() * 16) << k;
      EXPECT_EQ(static_cast<std::uint32_t>(c.s.offsetFraction[k]),
                static_cast<std::uint32_t>(scalar.s.pos))
          << k;
      EXPECT_EQ(c.s.offsetFractionFlipped[k], c.s.offsetFraction[k] ^ INT32_MIN) << k;
      scalar.Next();
    }
    // 4 or 8 pixels a block: 11 or 22 texels across, 18 or 36 rows down.
    const bool wide = path == KernelSet::AVX2;
    EXPECT_EQ(c.s.blockWhole[0], wide ? 22 % 7 : 11 % 7);
    EXPECT_EQ(c.t.blockWhole[3], (wide ? 36 % 5 : 18 % 5) * 16);
    EXPECT_EQ(c.s.wrap[5], 7);
    EXPECT_EQ(c.t.wrap[5], 5 * 16);
  }
}

}  // namespace
