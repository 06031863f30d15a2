#pragma once
// The window and its messages, on SDL2: a window class with its window
// procedure, a window, and the message queue that the main loop drains.
//
// SDL events become messages: closing the window is WM_DESTROY (after which
// the window is hidden and sends no more), a key press is WM_KEYDOWN with
// the key's code in wParam (VK_ESCAPE for Escape; lParam bit 30 set for an
// auto-repeat), and PostQuitMessage queues WM_QUIT. Message filters (window
// and range) are accepted and ignored: every message is for the one window.
//
// The window's client area is the size that CreateWindowExA is given, and
// may be resized by the user. The null window stands for no window at all
// (headless): its client rectangle is the device's headless client size
// (device/window_link.h).
//
// When the window system starts, it gives the device the calls that size a
// back buffer by a window and show it there (SetWindowLink).

#include <cstdint>

#include "device/win_types.h"

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_KEYDOWN = 0x0100;

inline constexpr WPARAM VK_ESCAPE = 0x1B;

inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Registers a class by name; 0 when the description is incomplete (size,
// procedure, name) or the name is taken.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// A hidden window of a registered class whose client area is width x height
// at (x, y); null when the class is unknown or no display can be opened.
// Styles, parent, menu, instance and creation data are accepted and ignored.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);
// Sends WM_DESTROY to the window procedure and closes the window.
BOOL DestroyWindow(HWND window);
// The desktop has no window object here: this is the null handle, which as
// a parent means a top-level window.
HWND GetDesktopWindow();
// The program's own module for a null name; null for any other.
HINSTANCE GetModuleHandleA(LPCSTR moduleName);
// Whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL SetWindowTextA(HWND window, LPCSTR text);
BOOL GetClientRect(HWND window, RECT* rect);

// Whether a message waits (PM_NOREMOVE leaves it queued, PM_REMOVE takes it).
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Takes the next message, waiting for one: 0 for WM_QUIT, 1 otherwise, and
// -1 when no message can ever come (nothing queued and no window system).
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Calls the window procedure of the message's window; 0 for none.
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Our own additions.

// Whether presenting waits for the display's refresh (on by default). Where
// the display gives no wait, presents are paced to its refresh rate instead,
// so that the viewer does not spin a core.
void SetPresentVsync(bool enabled);
// Drops every queued message (tests).
void ClearMessageQueue();
// The SDL id of the window, for tests that feed it SDL events; 0 for none.
std::uint32_t SdlWindowIdOf(HWND window);
