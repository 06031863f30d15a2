// The clocks and the debugger output, and replacing them for tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"

namespace {

TEST(Services, ManualClockDrivesBothCounters) {
  LARGE_INTEGER frequency{}, before{}, after{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1'000'000'000);
  {
    ManualClock clock(5'000'000'000u);  // 5 s
    EXPECT_EQ(GetTickCount(), 5000u);
    QueryPerformanceCounter(&before);
    clock.AdvanceMilliseconds(30);
    QueryPerformanceCounter(&after);
    EXPECT_EQ(after.QuadPart - before.QuadPart, 30'000'000);
    EXPECT_EQ(GetTickCount(), 5030u);
    const float dt = static_cast<float>(after.QuadPart - before.QuadPart) /
                     static_cast<float>(frequency.QuadPart);
    EXPECT_EQ(dt, 0.03f);
  }
  // Gone out of scope: the system clock is back, and it moves.
  QueryPerformanceCounter(&before);
  do {
    QueryPerformanceCounter(&after);
  } while (after.QuadPart == before.QuadPart);
  EXPECT_GT(after.QuadPart, before.QuadPart);
}

TEST(Services, TickCountWrapsAfterTwoToTheThirtyTwoMilliseconds) {
  ManualClock clock((0xFFFFFFFFull) * 1'000'000u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  clock.AdvanceMilliseconds(2);
  EXPECT_EQ(GetTickCount(), 1u);
}

TEST(Services, ClockSourceCanBeAnyFunction) {
  std::uint64_t now = 42'000'000;
  SetClockForTesting([&now] { return now; });
  EXPECT_EQ(GetTickCount(), 42u);
  now += 1'999'999;
  EXPECT_EQ(GetTickCount(), 43u);  // whole milliseconds, truncated
  SetClockForTesting(nullptr);
}

TEST(Services, DebugOutputGoesToTheSinkOrStderr) {
  std::string seen;
  SetDebugOutputForTesting([&seen](const char* text) { seen += text; });
  OutputDebugStringA("***ERROR Array max size 500\n");
  OutputDebugStringA(nullptr);
  EXPECT_EQ(seen, "***ERROR Array max size 500\n");
  SetDebugOutputForTesting(nullptr);
  testing::internal::CaptureStderr();
  OutputDebugStringA("to stderr\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
}

}  // namespace
