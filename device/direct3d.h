#pragma once
// IDirect3D8: the entry object of the device layer. It offers one adapter
// and one kind of device, the software rasterizer, as the reference device
// (D3DDEVTYPE_REF); a hardware device (D3DDEVTYPE_HAL) is not offered, so a
// caller that asks for one first and falls back to REF ends up with ours.

#include "device/d3d8_types.h"
#include "device/ref_counted.h"

class IDirect3DDevice8;

class IDirect3D8 final : public RefCounted {
 public:
  // The desktop's mode: its size and refresh rate while the window system
  // runs (0 before), and always D3DFMT_X8R8G8B8.
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;

  // A windowed device with one back buffer of D3DFMT_X8R8G8B8 or
  // D3DFMT_A8R8G8B8 (D3DFMT_UNKNOWN means the desktop's). The target is
  // params->hDeviceWindow, or the focus window when that is null; with no
  // window at all the device draws offscreen. A zero back-buffer width and
  // height make the back buffer follow the target's client size (the
  // headless client size for no window). The depth-stencil request is
  // accepted and has no effect. Fails for HAL, for another adapter and for
  // full-screen parameters.
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device);

 private:
  friend IDirect3D8* Direct3DCreate8(UINT sdkVersion);
  IDirect3D8() = default;
  ~IDirect3D8() override = default;
};

// The Direct3D object for D3D_SDK_VERSION (220); null for any other version.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
