#pragma once
// IDirect3DDevice8: the software device. It keeps the render and
// texture-stage states, draws pre-transformed triangle fans and line strips
// with the rasterizer into its back buffer, and presents that buffer to its
// window. A device without a window (offscreen) is the same device; Present
// then shows nothing, and the back buffer is read with BackBuffer().
//
// The back buffer holds 32-bit A8R8G8B8 pixels in padded rows (see
// IDirect3DTexture8::PitchFor). In an X8R8G8B8 back buffer every written
// pixel has alpha 255. There is no depth buffer: z is ignored, and clearing
// the depth buffer does nothing.

#include <cstdint>
#include <vector>

#include "device/d3d8_types.h"
#include "device/rasterizer.h"
#include "device/ref_counted.h"
#include "device/shading.h"
#include "device/window_link.h"

class IDirect3D8;
class IDirect3DTexture8;

class IDirect3DDevice8 final : public RefCounted {
 public:
  // A device drawing into a width x height back buffer (each 1 to 16384) of
  // format D3DFMT_X8R8G8B8 or D3DFMT_A8R8G8B8, or null. With
  // followWindowSize, the back buffer takes the window's client size (for a
  // null window, the headless client size) at each BeginScene. parent, when
  // given, is held by the device until it goes.
  static IDirect3DDevice8* Create(UINT width, UINT height, D3DFORMAT format, HWND window,
                                  bool followWindowSize, IDirect3D8* parent);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  // Stages 0 to 2; later stages are refused and change nothing.
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  // The device holds a reference on the texture while it is set.
  HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture);
  // A fixed-function vertex format: D3DFVF_XYZRHW with any of D3DFVF_DIFFUSE,
  // D3DFVF_SPECULAR and D3DFVF_TEX1, laid out in that order.
  HRESULT SetVertexShader(DWORD fvf);
  // D3DPT_LINESTRIP (count + 1 vertices) or D3DPT_TRIANGLEFAN (count + 2),
  // vertices `stride` bytes apart. A vertex without a diffuse colour is
  // white, one without a specular colour is 0, one without texture
  // coordinates is at (0, 0).
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                          UINT stride);
  // One level of D3DFMT_A8R8G8B8 in D3DPOOL_MANAGED, usage 0; levels 0 or 1.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture);
  HRESULT BeginScene();
  HRESULT EndScene();
  // Fills the given rectangles of the back buffer (all of it when there are
  // none) with color when flags has D3DCLEAR_TARGET.
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil);
  // Shows the whole back buffer in the device's window (or `window` when
  // given); the rectangles and the dirty region must be null.
  HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion);

  // Our own additions.
  BackBufferView BackBuffer() const;
  // New size for the back buffer (each side 1 to 16384); its content is
  // cleared to zero when the size changes.
  HRESULT ResizeBackBuffer(UINT width, UINT height);

 private:
  IDirect3DDevice8(UINT width, UINT height, D3DFORMAT format, HWND window, bool followWindowSize,
                   IDirect3D8* parent);
  ~IDirect3DDevice8() override;
  void FollowWindowSize();

  IDirect3D8* parent_;
  HWND window_;
  bool followWindowSize_;
  D3DFORMAT format_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  bool inScene_ = false;

  DWORD fvf_ = 0;
  DWORD cull_ = D3DCULL_CCW;
  DWORD lighting_ = TRUE;
  BlendState blend_;
  StageState stages_[kNumStages];
  IDirect3DTexture8* textures_[kNumStages] = {};
  ShadeCache shadeCache_;
};

// An offscreen device of its own (no window, no Direct3D object): the null
// backend for headless rendering and tests. Null when the size or format is
// refused.
RefPtr<IDirect3DDevice8> CreateOffscreenDevice(UINT width, UINT height,
                                               D3DFORMAT format = D3DFMT_X8R8G8B8);
