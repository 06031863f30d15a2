#include "platform/modulate_add_span.h"

#include "platform/modulate_add_kernels.h"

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

LaneWalk MakeLaneWalk(const TexelWalk& walk, int lanes) {
  constexpr std::uint32_t kFlip = 0x80000000u;
  auto whole = [](std::int64_t fixed) { return static_cast<std::int32_t>(fixed >> 32); };
  auto flipped = [](std::int64_t fixed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed) ^ kFlip);
  };
  const int pitch = walk.tex->pitch;
  LaneWalk w{};
  WrapCoord s = walk.s;
  WrapCoord t = walk.t;
  for (int k = 0; k < lanes; ++k) {
    w.column[k] = whole(s.pos);
    w.sFraction[k] = flipped(s.pos);
    w.rowOffset[k] = whole(t.pos) * pitch;
    w.tFraction[k] = flipped(t.pos);
    s.Advance();
    t.Advance();
  }
  // Steps and positions are below the period (at most 2^46), so `lanes`
  // steps cannot overflow.
  const std::int64_t sBlock = walk.s.step * lanes % walk.s.period;
  const std::int64_t tBlock = walk.t.step * lanes % walk.t.period;
  w.columnStep = whole(sBlock);
  w.sFractionStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(sBlock));
  w.sFractionStepFlipped = flipped(sBlock);
  w.rowOffsetStep = whole(tBlock) * pitch;
  w.tFractionStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(tBlock));
  w.tFractionStepFlipped = flipped(tBlock);
  w.width = whole(walk.s.period);
  w.lastColumn = w.width - 1;
  w.wrapRowOffset = whole(walk.t.period) * pitch;
  w.lastRowOffset = w.wrapRowOffset - 1;
  w.pitch = pitch;
  return w;
}

void ModulateAddSpanPlain(std::uint32_t* out, int count, const TexelWalk& walk,
                          const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits) {
  TexelWalk w = walk;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = ModulateAddPixel(w.Next(), ma);
    out[i] = (blendOver ? BlendSrcAlphaOver(c, out[i]) : c) | forcedBits;
  }
}

void ModulateAddSpan(RasterPath path, std::uint32_t* out, int count, const TexelWalk& walk,
                     const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits) {
  switch (path) {
    case RasterPath::kAvx2:
      ModulateAddSpanAvx2(out, count, walk, ma, blendOver, forcedBits);
      return;
    case RasterPath::kSse2:
      ModulateAddSpanSse2(out, count, walk, ma, blendOver, forcedBits);
      return;
    case RasterPath::kPlain:
      break;
  }
  ModulateAddSpanPlain(out, count, walk, ma, blendOver, forcedBits);
}
