/*
 * Draws the display tree from the root down, multiplying placement matrices and composing colour
 * transforms on the way, and hands the device vertices already in screen coordinates. RenderMovie
 * is the entry: it places the stage, draws its border, renders the tree and only then advances the
 * timeline if a step is due, so a step shows at the next call. Outlines and bitmap fills need
 * different texture-stage states, so each drawing helper sets its own first.
 */
#include "player/render.h"

#include <cstring>

#include "device/d3d8.h"
#include "device/d3dx_math.h"
#include "player/texture_table.h"

namespace {

D3DXMATRIX ToD3DX(const stMatrix44& m) {
  D3DXMATRIX out;
  static_assert(sizeof out == sizeof m);
  std::memcpy(static_cast<void*>(&out), &m, sizeof out);
  return out;
}

uint8_t Byte255(float mult) {
  // Multipliers lie in 0..1; the product is cut toward zero.
  const float v = mult * 255.0f;
  // Written as a negation so that NaN also gives 0, since converting NaN to an integer is
  // undefined. A multiplier of 0.5 gives 127.5 and so 127.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}

// A bare cast would wrap 300 to 44; here 300 gives 255 and -20 gives 0.
uint8_t ClampAdd(int add) { return static_cast<uint8_t>(add < 0 ? 0 : (add > 255 ? 255 : add)); }

void SetOutlineStates(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
}

}  // namespace

void DrawStageBorder(IDirect3DDevice8* device, float x, float y, float w, float h) {
  SetOutlineStates(device);
  const stLineVertex v[5] = {
      {x, y, 0.0f, 1.0f, kOutlineColour},         {x + w, y, 0.0f, 1.0f, kOutlineColour},
      {x + w, y + h, 0.0f, 1.0f, kOutlineColour}, {x, y + h, 0.0f, 1.0f, kOutlineColour},
      {x, y, 0.0f, 1.0f, kOutlineColour},
  };
  device->SetTexture(0, nullptr);
  device->SetVertexShader(kLineVertexFormat);
  // Four segments take five vertices: the first corner is repeated to close the rectangle.
  device->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, v, sizeof(stLineVertex));
}

void DrawPolygonOutline(IDirect3DDevice8* device, const stPoint2* points, int n) {
  if (n < 2) return;
  SetOutlineStates(device);
  stLineVertex v[kMaxShapePoints];
  // The vertex array holds kMaxShapePoints entries, so points past that are dropped. The strip
  // joins neighbours only and closes only if the last point repeats the first.
  if (n > kMaxShapePoints) n = kMaxShapePoints;
  for (int i = 0; i < n; ++i) v[i] = {points[i].x, points[i].y, 0.0f, 1.0f, kOutlineColour};
  device->SetTexture(0, nullptr);
  device->SetVertexShader(kLineVertexFormat);
  device->DrawPrimitiveUP(D3DPT_LINESTRIP, static_cast<UINT>(n - 1), v, sizeof(stLineVertex));
}

void DrawTexturedPolygon(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         const stPoint2* points, const stTexCoord* uv, int n, const stCXForm& cx) {
  SetBitmapFillStates(device);

  // texel x multipliers + addends. Composed addends can leave 0..255; they
  // are clamped here, once, rather than wrapped.
  const uint32_t diffuse = (uint32_t{Byte255(cx.AlphaMultTerm)} << 24) |
                           (uint32_t{Byte255(cx.RedMultTerm)} << 16) |
                           (uint32_t{Byte255(cx.GreenMultTerm)} << 8) | Byte255(cx.BlueMultTerm);
  const uint32_t specular = (uint32_t{ClampAdd(cx.AlphaAddTerm)} << 24) |
                            (uint32_t{ClampAdd(cx.RedAddTerm)} << 16) |
                            (uint32_t{ClampAdd(cx.GreenAddTerm)} << 8) | ClampAdd(cx.BlueAddTerm);
  if (n > kMaxShapePoints) n = kMaxShapePoints;
  stTexturedVertex v[kMaxShapePoints];
  for (int i = 0; i < n; ++i) {
    v[i] = {points[i].x, points[i].y, 0.0f, 1.0f, diffuse, specular, uv[i].u, uv[i].v};
  }
  if (n >= 3) {
    // An outline may wind either way, and a mirroring matrix reverses it, so culling must be off
    // for the fill to show.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, texture);
    device->SetVertexShader(kTexturedVertexFormat);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(n - 2), v, sizeof(stTexturedVertex));
  }
  // Runs even when fewer than three points drew nothing, because the stage states were already set
  // above.
  for (DWORD s = 0; s < 3; ++s) device->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTexture(0, nullptr);
}

void stDisplayObject::Render(IDirect3DDevice8* device, const stMatrix44& parentWorld, int z,
                             const stCXForm& parentCX) const {
  D3DXMATRIX own = ToD3DX(Matrix);
  D3DXMATRIX parent = ToD3DX(parentWorld);
  D3DXMATRIX world;
  // Points are row vectors, so the node's own matrix comes first. With an own scale of 2 and a
  // parent translation of 100, x = 10 becomes 20 and then 120; the other order would give 220.
  D3DXMatrixMultiply(&world, &own, &parent);
  stMatrix44 world44;
  std::memcpy(static_cast<void*>(&world44), &world, sizeof world44);
  stCXForm cx;
  ColorTransform.Compose(cx, parentCX);
  (void)z;

  for (int slot = 0; slot < ChildSlotEnd; ++slot) {
    const stDisplayObject* c = Children[slot];
    if (c == nullptr) continue;
    // Visible is tested for shapes only; a sprite is descended into regardless, and its depth
    // becomes z for the shapes directly in it.
    if (!c->IsShape) {
      // Sprite instances nest at most kMaxSpriteNesting deep.
      c->Render(device, world44, c->Depth, cx);
      continue;
    }
    if (!c->Visible) continue;
    D3DXMATRIX childOwn = ToD3DX(c->Matrix);
    D3DXMATRIX cw;
    D3DXMatrixMultiply(&cw, &childOwn, &world);
    const int n = c->NumPoints < kMaxShapePoints ? c->NumPoints : kMaxShapePoints;
    stPoint2 screen[kMaxShapePoints];
    for (int i = 0; i < n; ++i) {
      // The depth term leaves x and y alone as long as the matrices mix no z into them, as
      // placement matrices do not.
      const D3DXVECTOR3 in{c->Points[i].x, c->Points[i].y, 20.0f * static_cast<float>(z)};
      D3DXVECTOR3 out;
      D3DXVec3TransformCoord(&out, &in, &cw);
      screen[i] = {out.x, out.y};
    }
    if (c->BitmapId == -1) {
      DrawPolygonOutline(device, screen, n);
    } else {
      // The shape's own placement transform applies under its holder's, so
      // a shape placed with a fade fades.
      stCXForm shapeCx;
      c->ColorTransform.Compose(shapeCx, cx);
      DrawTexturedPolygon(device, FindTexture(c->BitmapId), screen, c->TexCoords, n, shapeCx);
    }
  }
}

void RenderMovie(IDirect3DDevice8* device, const stSWFHeader* movie, stDisplayObject& root,
                 const RECT& client, uint32_t nowMs, stStepTimer& timer) {
  if (movie == nullptr || device == nullptr) return;
  const float w = static_cast<float>(movie->FrameSize.Xmax - movie->FrameSize.Xmin) / 20.0f;
  const float h = static_cast<float>(movie->FrameSize.Ymax - movie->FrameSize.Ymin) / 20.0f;
  D3DXMATRIX t;
  // Half the spare room goes to each side: with a client area from 0 to 640, a stage 550 pixels
  // wide gets an offset of 45. A stage larger than the client area gets a negative offset.
  D3DXMatrixTranslation(&t, (static_cast<float>(client.right - client.left) - w) * 0.5f + static_cast<float>(client.left),
                        (static_cast<float>(client.bottom - client.top) - h) * 0.5f + static_cast<float>(client.top),
                        0.0f);
  const D3DXVECTOR3 corner{static_cast<float>(movie->FrameSize.Xmin) / 20.0f,
                           static_cast<float>(movie->FrameSize.Ymin) / 20.0f, 0.0f};
  D3DXVECTOR3 c;
  D3DXVec3TransformCoord(&c, &corner, &t);
  DrawStageBorder(device, c.x, c.y, w, h);

  stMatrix44 t44;
  std::memcpy(static_cast<void*>(&t44), &t, sizeof t44);
  root.Render(device, t44, 0, stCXForm{});

  if (!timer.Started) {
    timer.Started = true;
    timer.LastStep = static_cast<float>(nowMs);
  }
  const float now = static_cast<float>(nowMs + 1u);  // the tick count wraps like the clock
  // At most one step per call, however late it comes. After a first call at 1000, the first step
  // is due once nowMs reaches 1029; LastStep then becomes 1030.
  if (static_cast<double>(timer.LastStep) + 30.0 <= static_cast<double>(now)) {
    timer.LastStep = now;
    root.Tick(device);
  }
}
