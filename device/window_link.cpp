#include "device/window_link.h"

#include <algorithm>

namespace {

WindowLink g_link;
int g_headlessWidth = 640;
int g_headlessHeight = 480;

}  // namespace

void SetWindowLink(const WindowLink& link) { g_link = link; }

BOOL WindowClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return FALSE;
  if (window == nullptr) {
    *rect = HeadlessClientRect();
    return TRUE;
  }
  return g_link.clientRect ? g_link.clientRect(window, rect) : FALSE;
}

bool PresentToWindow(HWND window, const BackBufferView& pixels) {
  return window != nullptr && g_link.present != nullptr && g_link.present(window, pixels);
}

void QueryDesktopMode(UINT* width, UINT* height, UINT* refreshRate) {
  if (g_link.desktopMode) {
    g_link.desktopMode(width, height, refreshRate);
    return;
  }
  if (width) *width = 0;
  if (height) *height = 0;
  if (refreshRate) *refreshRate = 0;
}

void SetHeadlessClientSize(int width, int height) {
  g_headlessWidth = std::max(width, 1);
  g_headlessHeight = std::max(height, 1);
}

RECT HeadlessClientRect() { return RECT{0, 0, g_headlessWidth, g_headlessHeight}; }
