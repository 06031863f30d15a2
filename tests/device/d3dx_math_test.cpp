// The three D3DX helpers: row vectors, a applied before b, division by w.

#include <gtest/gtest.h>

#include "device/d3dx_math.h"

namespace {

D3DXMATRIX Scale(float s) {
  return D3DXMATRIX(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1);
}

TEST(D3DXMath, TranslationLiesInTheFourthRow) {
  D3DXMATRIX t;
  EXPECT_EQ(D3DXMatrixTranslation(&t, 3, 4, 5), &t);
  EXPECT_EQ(t._41, 3.0f);
  EXPECT_EQ(t.m[3][1], 4.0f);
  EXPECT_EQ(t._43, 5.0f);
  EXPECT_EQ(t._11, 1.0f);
  EXPECT_EQ(t._44, 1.0f);
  EXPECT_EQ(t._14, 0.0f);
}

TEST(D3DXMath, ProductAppliesTheFirstMatrixFirst) {
  D3DXMATRIX t, s = Scale(2), ts, st;
  D3DXMatrixTranslation(&t, 10, 0, 0);
  D3DXMatrixMultiply(&ts, &t, &s);
  D3DXMatrixMultiply(&st, &s, &t);
  D3DXVECTOR3 p(1, 1, 0), out;
  EXPECT_EQ(D3DXVec3TransformCoord(&out, &p, &ts), &out);
  EXPECT_EQ(out.x, 22.0f);  // (1 + 10) x 2
  EXPECT_EQ(out.y, 2.0f);
  D3DXVec3TransformCoord(&out, &p, &st);
  EXPECT_EQ(out.x, 12.0f);  // 1 x 2 + 10
}

TEST(D3DXMath, ProductMayOverwriteAnInput) {
  D3DXMATRIX a, b = Scale(3);
  D3DXMatrixTranslation(&a, 1, 2, 3);
  D3DXMATRIX expected;
  D3DXMatrixMultiply(&expected, &a, &b);
  D3DXMatrixMultiply(&a, &a, &b);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], expected.m[r][c]);
  }
  D3DXMatrixMultiply(&b, &a, &b);  // translation (1, 2, 3) scaled by 3, then by 3 again
  EXPECT_EQ(b._41, 9.0f);
}

TEST(D3DXMath, TransformCoordDividesByW) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._44 = 2;
  m._24 = 1;  // w = y + 2
  D3DXVECTOR3 p(6, 2, 8), out;
  D3DXVec3TransformCoord(&out, &p, &m);
  EXPECT_EQ(out.x, 1.5f);
  EXPECT_EQ(out.y, 0.5f);
  EXPECT_EQ(out.z, 2.0f);
}

TEST(D3DXMath, MatrixFieldsAndRowsAreTheSameFloats) {
  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(m._23, 7.0f);
  EXPECT_EQ(m.m[1][2], 7.0f);
  m.m[3][0] = 99;
  EXPECT_EQ(m._41, 99.0f);
  D3DXMATRIX zero;
  EXPECT_EQ(zero._11, 0.0f);
}

}  // namespace
