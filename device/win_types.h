#pragma once
// The handful of Win32 scalar types, handles and structures that the viewer's
// shell, the window layer and the device use. Direct3D 8's interface is
// written in them, so they live with the device, below the window layer.
// Values and layouts are our own.

#include <cstdint>

using DWORD = std::uint32_t;
using UINT = unsigned int;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using ATOM = std::uint16_t;
using HRESULT = std::int32_t;
using LPCSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Message parameters and window-procedure results are pointer sized.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Opaque handles: each points at an object of this layer (or is null).
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

union LARGE_INTEGER {
  std::int64_t QuadPart;
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
};
