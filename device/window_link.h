#pragma once
// How the device reaches the windows it draws for. The device renders into
// a back buffer of its own; learning a window's client size and showing
// pixels in it belong to the window layer, which installs these calls when
// its window system starts. The device knows no window system: until the
// calls are installed every window is unknown to it.
//
// The null window is no window at all (headless rendering): its client area
// is the headless client size, 640 x 480 unless SetHeadlessClientSize says
// otherwise, and nothing is shown in it.

#include <cstddef>
#include <cstdint>

#include "device/win_types.h"

// A view of 32-bit A8R8G8B8 pixels in rows `pitch` bytes apart, such as the
// device's back buffer (valid until it is resized).
struct BackBufferView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes from one row to the next
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * (pitch / 4) + x];
  }
};

// What the window layer offers the device. Plain function pointers: the
// link outlives every window and needs no destruction at exit.
struct WindowLink {
  // The client rectangle of a window of the layer's; FALSE for any other.
  BOOL (*clientRect)(HWND window, RECT* rect) = nullptr;
  // Shows the pixels in the window, scaled to its client area; false when
  // the window is unknown or cannot draw.
  bool (*present)(HWND window, const BackBufferView& pixels) = nullptr;
  // The desktop's size and refresh rate while the window system runs; zeros
  // before.
  void (*desktopMode)(UINT* width, UINT* height, UINT* refreshRate) = nullptr;
};

void SetWindowLink(const WindowLink& link);

// The device's side of the link. The null window answers with the headless
// client size; without a link, every other window is unknown (FALSE, false)
// and the desktop is all zeros.
BOOL WindowClientRect(HWND window, RECT* rect);
bool PresentToWindow(HWND window, const BackBufferView& pixels);
void QueryDesktopMode(UINT* width, UINT* height, UINT* refreshRate);

// The client size of the null window (each side at least 1).
void SetHeadlessClientSize(int width, int height);
RECT HeadlessClientRect();
