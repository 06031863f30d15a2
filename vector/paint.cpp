#include "vector/paint.h"

#include <algorithm>

namespace vec {

namespace {

// Factors and addends are held within this magnitude so that composing and
// applying transforms never overflows; beyond it every channel saturates.
constexpr int64_t kMaxTerm = int64_t{1} << 24;

int32_t Bound(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kMaxTerm, kMaxTerm)); }

}  // namespace

// c'' = ((c * mi >> 8) + ai) * mo >> 8 + ao is taken as c * (mo * mi >> 8) >> 8
// + (ai * mo >> 8) + ao: the product rounds down once per term, as applying
// the two in turn does when no channel saturates in between.
ColorTransform ColorTransform::operator*(const ColorTransform& inner) const {
  ColorTransform out;
  for (int i = 0; i < 4; ++i) {
    out.mul[i] = Bound((int64_t{mul[i]} * inner.mul[i]) >> 8);
    out.add[i] = Bound(int64_t{add[i]} + ((int64_t{inner.add[i]} * mul[i]) >> 8));
  }
  return out;
}

bool ColorTransform::IsIdentity() const {
  for (int i = 0; i < 4; ++i) {
    if (mul[i] != 256 || add[i] != 0) return false;
  }
  return true;
}

Color ColorTransform::Apply(Color c) const {
  const uint8_t in[4] = {c.r, c.g, c.b, c.a};
  uint8_t out[4];
  for (int i = 0; i < 4; ++i) {
    const int64_t v = ((int64_t{in[i]} * mul[i]) >> 8) + add[i];
    out[i] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace vec
