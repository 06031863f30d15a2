#pragma once
// The three D3DX matrix and point helpers the viewer draws with, plus the
// identity. Matrices apply to row vectors (point times matrix), translation
// in the fourth row. Every sum runs left to right in single precision, so
// results are the same on every machine. Each returns its out pointer; out
// may be one of the inputs.

#include "device/d3d8_types.h"

struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() : D3DMATRIX{} {}
  D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34, float m41, float m42, float m43,
             float m44);
};

struct D3DXVECTOR3 {
  float x = 0, y = 0, z = 0;
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = a x b: a applied first, then b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// (x, y, z, 1) x m, divided by the resulting w (w = 0 gives infinities or
// NaN, which the rasterizer leaves undrawn).
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
