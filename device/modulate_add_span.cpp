#include "device/modulate_add_span.h"

#include <cstddef>

#include "device/modulate_add_kernels.h"

namespace {

// A channel's value as a function of the stage-0 texel's channel t:
// min(round(t x mul / 255) + add, 255). A constant c is mul 0, add c.
struct Form {
  int mul = 0;
  int add = 0;
  bool IsConstant() const { return mul == 0; }
  bool IsTexel() const { return mul == 255 && add == 0; }
};

Form Constant(int c) { return {0, c}; }

Form Argument(DWORD arg, const Form& current, int diffuse, int specular, int stage) {
  switch (arg) {
    case D3DTA_DIFFUSE:
      return Constant(diffuse);
    case D3DTA_CURRENT:
      return current;
    case D3DTA_TEXTURE:
      // Only stage 0 has a texture; later stages read white.
      return stage == 0 ? Form{255, 0} : Constant(255);
    case D3DTA_SPECULAR:
      return Constant(specular);
  }
  return current;
}

// x = round(t x m / 255) + a saturated, c a constant:
//   x times 255 is x (round(v x 255 / 255) = v), times 0 is 0, and t
//   itself times c is round(t x c / 255);
//   x plus c is min(round(t x m / 255) + min(a + c, 255), 255).
// Anything else (a product of two texel terms, a product of a scaled or
// offset texel) has no such form.
bool Operate(DWORD op, const Form& a, const Form& b, Form* out) {
  switch (op) {
    case D3DTOP_SELECTARG1:
      *out = a;
      return true;
    case D3DTOP_MODULATE: {
      if (a.IsConstant() && b.IsConstant()) {
        *out = Constant(DivRound255(a.add * b.add));
        return true;
      }
      if (!a.IsConstant() && !b.IsConstant()) return false;
      const int c = a.IsConstant() ? a.add : b.add;
      const Form& x = a.IsConstant() ? b : a;
      if (c == 255) {
        *out = x;
      } else if (c == 0) {
        *out = Constant(0);
      } else if (x.IsTexel()) {
        *out = Form{c, 0};
      } else {
        return false;
      }
      return true;
    }
    case D3DTOP_ADD: {
      if (!a.IsConstant() && !b.IsConstant()) return false;
      const int c = a.IsConstant() ? a.add : b.add;
      const Form& x = a.IsConstant() ? b : a;
      *out = Form{x.mul, x.add + c < 255 ? x.add + c : 255};
      return true;
    }
  }
  *out = a;
  return true;
}

}  // namespace

bool ModulateAddOf(const StageState (&stages)[kNumStages], D3DCOLOR diffuse, D3DCOLOR specular,
                   ModulateAdd* out) {
  // The same walk as CombineChannel, on forms instead of values.
  for (int ch = 0; ch < 4; ++ch) {
    const bool alpha = ch == kAlpha;
    const int d = ChannelOf(diffuse, ch);
    const int s = ChannelOf(specular, ch);
    Form current = Constant(d);
    for (int k = 0; k < kNumStages; ++k) {
      const StageState& st = stages[k];
      if (st.colorOp == D3DTOP_DISABLE) break;
      const DWORD op = alpha ? st.alphaOp : st.colorOp;
      if (op == D3DTOP_DISABLE) continue;
      const Form a = Argument(alpha ? st.alphaArg1 : st.colorArg1, current, d, s, k);
      const Form b = Argument(alpha ? st.alphaArg2 : st.colorArg2, current, d, s, k);
      if (!Operate(op, a, b, &current)) return false;
    }
    out->mul[ch] = static_cast<std::uint8_t>(current.mul);
    out->add[ch] = static_cast<std::uint8_t>(current.add);
  }
  return true;
}

// The vector loops load every lane array with aligned loads.
#define SWFVIEW_LANES_ALIGNED(type, field) static_assert(offsetof(type, field) % 32 == 0)
SWFVIEW_LANES_ALIGNED(SpanConstants::Coord, blockWhole);
SWFVIEW_LANES_ALIGNED(SpanConstants::Coord, carry);
SWFVIEW_LANES_ALIGNED(SpanConstants, t);
SWFVIEW_LANES_ALIGNED(SpanConstants, mulBR);
SWFVIEW_LANES_ALIGNED(SpanConstants, addGA);
SWFVIEW_LANES_ALIGNED(SpanConstants, forced);
SWFVIEW_LANES_ALIGNED(SpanConstants, windowLimit);
#undef SWFVIEW_LANES_ALIGNED

int LanesOf(KernelSet kernels) {
  switch (kernels) {
    case KernelSet::AVX2:
      return 8;
    case KernelSet::SSE2:
      return 4;
    case KernelSet::Portable:
      break;
  }
  return 1;
}

namespace {

void PrepareCoord(std::int64_t step, int size, std::int32_t scale, int lanes,
                  SpanConstants::Coord* c) {
  constexpr std::uint32_t kFlip = 0x80000000u;
  auto whole = [scale](std::int64_t fixed) {
    return static_cast<std::int32_t>(fixed >> 32) * scale;
  };
  auto fraction = [](std::int64_t fixed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed));
  };
  auto flipped = [](std::int64_t fixed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed) ^ kFlip);
  };
  // k steps from 0, mod the size, by the scalar walk's own additions.
  WrapCoord w;
  w.Init(0.0, step, size);
  std::int64_t block = 0;
  for (int k = 0; k < SpanConstants::kMaxLanes; ++k) {
    if (k == lanes) block = w.pos;
    c->offsetWhole[k] = whole(w.pos);
    c->offsetFraction[k] = fraction(w.pos);
    c->offsetFractionFlipped[k] = flipped(w.pos);
    w.Advance();
  }
  if (lanes == SpanConstants::kMaxLanes) block = w.pos;
  const std::int32_t wrap = whole(w.period);
  for (int k = 0; k < SpanConstants::kMaxLanes; ++k) {
    c->blockWhole[k] = whole(block);
    c->blockFraction[k] = fraction(block);
    c->blockFractionFlipped[k] = flipped(block);
    c->last[k] = wrap - 1;
    c->wrap[k] = wrap;
    c->carry[k] = scale;
  }
  c->scale = scale;
}

// A channel pair as two 16-bit lanes of one 32-bit lane.
std::int32_t Pair(std::uint8_t low, std::uint8_t high) {
  return static_cast<std::int32_t>(low | (static_cast<std::uint32_t>(high) << 16));
}

}  // namespace

void ModulateAddKernel::Prepare(KernelSet kernels, const TextureView& texture,
                                const TexelWalk::Steps& steps, const ModulateAdd& ma,
                                bool blendOver, std::uint32_t forcedBits) {
  kernels_ = kernels;
  SpanConstants& c = constants_;
  c.ma = ma;
  c.blendOver = blendOver;
  c.forcedBits = forcedBits;
  c.identity = true;
  for (int ch = 0; ch < 4; ++ch) c.identity = c.identity && ma.mul[ch] == 255 && ma.add[ch] == 0;
  if (kernels == KernelSet::Portable) return;  // the walk and ma are all it reads
  const int lanes = LanesOf(kernels);
  PrepareCoord(steps.s, texture.width, 1, lanes, &c.s);
  PrepareCoord(steps.t, texture.height, texture.pitch, lanes, &c.t);
  // A step as a signed distance: at most half the size forwards, else
  // backwards.
  auto distance = [](std::int64_t step, int size) {
    const std::int64_t period = static_cast<std::int64_t>(size) << 32;
    const std::int64_t d = step > period / 2 ? period - step : step;
    return d;
  };
  constexpr std::int64_t kTexel = std::int64_t{1} << 32;
  c.window = distance(steps.s, texture.width) <= kTexel &&
             distance(steps.t, texture.height) * (SpanConstants::kMaxLanes - 1) < kTexel;
  for (int k = 0; k < SpanConstants::kMaxLanes; ++k) {
    c.windowLimit[k] = texture.pitch - SpanConstants::kMaxLanes;
    c.mulBR[k] = Pair(ma.mul[kBlue], ma.mul[kRed]);
    c.mulGA[k] = Pair(ma.mul[kGreen], ma.mul[kAlpha]);
    c.addBR[k] = Pair(ma.add[kBlue], ma.add[kRed]);
    c.addGA[k] = Pair(ma.add[kGreen], ma.add[kAlpha]);
    c.forced[k] = static_cast<std::int32_t>(forcedBits);
  }
}

void ModulateAddKernel::Span(std::uint32_t* out, int count, const TexelWalk& walk,
                             const std::uint32_t* rowEnd) const {
  switch (kernels_) {
    case KernelSet::AVX2:
      ModulateAddSpanAvx2(constants_, out, count, walk, rowEnd);
      return;
    case KernelSet::SSE2:
      ModulateAddSpanSse2(constants_, out, count, walk, rowEnd);
      return;
    case KernelSet::Portable:
      break;
  }
  ModulateAddSpanPlain(constants_, out, count, walk, rowEnd);
}

void ModulateAddSpanPlain(const SpanConstants& c, std::uint32_t* out, int count,
                          const TexelWalk& walk, const std::uint32_t* /*rowEnd*/) {
  TexelWalk w = walk;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t colour = ModulateAddPixel(w.Next(), c.ma);
    out[i] = (c.blendOver ? BlendSrcAlphaOver(colour, out[i]) : colour) | c.forcedBits;
  }
}
