#include "platform/services.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

struct Services {
  ClockSource clock;
  std::function<void(const char*)> debugSink;
};

Services& State() {
  static Services services;
  return services;
}

std::uint64_t SystemNanoseconds() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point origin = Clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count());
}

std::uint64_t Now() {
  const ClockSource& clock = State().clock;
  return clock ? clock() : SystemNanoseconds();
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  frequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return FALSE;
  count->QuadPart = static_cast<std::int64_t>(Now());
  return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(Now() / 1'000'000u); }

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  const auto& sink = State().debugSink;
  if (sink) {
    sink(text);
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void SetClockForTesting(ClockSource source) { State().clock = std::move(source); }

ManualClock::ManualClock(std::uint64_t startNanoseconds) : now_(startNanoseconds) {
  SetClockForTesting([this] { return now_; });
}

ManualClock::~ManualClock() { SetClockForTesting(nullptr); }

void SetDebugOutputForTesting(std::function<void(const char*)> sink) {
  State().debugSink = std::move(sink);
}
