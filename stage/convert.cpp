#include "stage/convert.h"

namespace stage {

namespace {

// An 8.8 value kept as value / 256 back to its integer, rounded to nearest
// (exact for every value the reader produces) and held inside int32 range.
int32_t FixedFromFloat(float v) {
  const double s = static_cast<double>(v) * 256.0;
  if (!(s > -2147483000.0)) return -2147483000;
  if (!(s < 2147483000.0)) return 2147483000;
  return static_cast<int32_t>(s < 0.0 ? s - 0.5 : s + 0.5);
}

}  // namespace

vec::Matrix ToMatrix(const stMatrix& m) {
  vec::Matrix out;
  if (m.HasScale) {
    out.a = m.ScaleX;
    out.d = m.ScaleY;
  }
  if (m.HasRotate) {
    out.b = m.RotateSkew0;
    out.c = m.RotateSkew1;
  }
  out.tx = m.TranslateX;
  out.ty = m.TranslateY;
  return out;
}

vec::ColorTransform ToColorTransform(const stCXForm& cx) {
  vec::ColorTransform out;
  if (cx.HasMultTerms) {
    out.mul[0] = FixedFromFloat(cx.RedMultTerm);
    out.mul[1] = FixedFromFloat(cx.GreenMultTerm);
    out.mul[2] = FixedFromFloat(cx.BlueMultTerm);
    out.mul[3] = FixedFromFloat(cx.AlphaMultTerm);
  }
  if (cx.HasAddTerms) {
    out.add[0] = cx.RedAddTerm;
    out.add[1] = cx.GreenAddTerm;
    out.add[2] = cx.BlueAddTerm;
    out.add[3] = cx.AlphaAddTerm;
  }
  return out;
}

}  // namespace stage
