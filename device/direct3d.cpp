/*
 * Checks what a caller asks for, settles the format, window and size, and has IDirect3DDevice8
 * build the device. Each device keeps a reference to this object, so the caller may release it
 * first.
 */
#include "device/direct3d.h"

#include <algorithm>

#include "device/device.h"
#include "device/texture.h"
#include "device/window_link.h"

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  // The caller receives the first reference; Release deletes the object.
  return new IDirect3D8();
}

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const {
  if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return D3DERR_INVALIDCALL;
  *mode = D3DDISPLAYMODE{};
  QueryDesktopMode(&mode->Width, &mode->Height, &mode->RefreshRate);
  mode->Format = D3DFMT_X8R8G8B8;
  return D3D_OK;
}

HRESULT IDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD /*behaviorFlags*/, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice8** device) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (params == nullptr || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
  // A count of 0 passes as well as 1; either way the device has a single buffer.
  if (!params->Windowed || params->BackBufferCount > 1) return D3DERR_NOTAVAILABLE;

  D3DFORMAT format = params->BackBufferFormat;
  if (format == D3DFMT_UNKNOWN) format = D3DFMT_X8R8G8B8;
  if (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8) return D3DERR_NOTAVAILABLE;

  const HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
  UINT width = params->BackBufferWidth;
  UINT height = params->BackBufferHeight;
  // Both sides must be zero to follow the window. If just one is, it goes on to Create as it
  // stands and is refused there.
  const bool follow = width == 0 && height == 0;
  if (follow) {
    RECT rc{};
    if (!WindowClientRect(window, &rc)) return D3DERR_INVALIDCALL;
    const UINT limit = IDirect3DTexture8::kMaxSize;
    // A window with no client area starts with a 1 x 1 buffer instead of failing; BeginScene
    // adopts the real size once there is one.
    width = std::clamp<LONG>(rc.right - rc.left, 1, static_cast<LONG>(limit));
    height = std::clamp<LONG>(rc.bottom - rc.top, 1, static_cast<LONG>(limit));
  }
  *device = IDirect3DDevice8::Create(width, height, format, window, follow, this);
  return *device ? D3D_OK : D3DERR_INVALIDCALL;
}
