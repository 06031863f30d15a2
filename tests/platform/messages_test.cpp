// The message queue and window-class bookkeeping, without a display: no
// window is ever created in this program.

#include <gtest/gtest.h>

#include "device/window_link.h"
#include "platform/window.h"

namespace {

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Messages, QuitWaitsUntilTakenAndThenEndsTheLoop) {
  ClearMessageQueue();
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  PostQuitMessage(7);
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // still there
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  // Nothing queued and no window that could send anything: no waiting.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
}

TEST(Messages, MessagesComeInTheOrderPosted) {
  ClearMessageQueue();
  PostQuitMessage(1);
  PostQuitMessage(2);
  MSG msg{};
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 2u);
}

TEST(Messages, DispatchWithoutAWindowCallsNothing) {
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST(WindowClasses, IncompleteOrRepeatedClassesAreRefused) {
  WNDCLASSEXA wc{sizeof(WNDCLASSEXA), CS_CLASSDC, Procedure, 0, 0, GetModuleHandleA(nullptr),
                 nullptr, nullptr, nullptr, nullptr, "messages test", nullptr};
  WNDCLASSEXA noProcedure = wc;
  noProcedure.lpfnWndProc = nullptr;
  WNDCLASSEXA noName = wc;
  noName.lpszClassName = nullptr;
  WNDCLASSEXA badSize = wc;
  badSize.cbSize = 4;
  EXPECT_EQ(RegisterClassExA(&noProcedure), 0);
  EXPECT_EQ(RegisterClassExA(&noName), 0);
  EXPECT_EQ(RegisterClassExA(&badSize), 0);
  EXPECT_NE(RegisterClassExA(&wc), 0);
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "no such class", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
}

TEST(Handles, ModuleDesktopAndTheHeadlessClientArea) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("zlib1.dll"), nullptr);
  EXPECT_EQ(GetDesktopWindow(), nullptr);
  RECT rc{};
  ASSERT_TRUE(GetClientRect(nullptr, &rc));
  EXPECT_EQ(rc.right - rc.left, 640);
  EXPECT_EQ(rc.bottom - rc.top, 480);
  SetHeadlessClientSize(800, 600);
  ASSERT_TRUE(GetClientRect(nullptr, &rc));
  EXPECT_EQ(rc.right, 800);
  EXPECT_EQ(rc.bottom, 600);
  SetHeadlessClientSize(640, 480);
  EXPECT_FALSE(GetClientRect(nullptr, nullptr));
  EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
  EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
}

}  // namespace
