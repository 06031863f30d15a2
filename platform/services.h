#pragma once
// Kernel services: the high-resolution counter, the millisecond tick count
// and the debugger output.
//
// Both clocks read one time source, counted from the first time either is
// read in the process (so the tick count stays small: a float of it keeps
// whole milliseconds for hours). Tests and the headless renderer replace the
// source with their own, e.g. a ManualClock that advances exactly 30 ms per
// frame.

#include <cstdint>
#include <functional>

#include "device/win_types.h"

// Counts per second of QueryPerformanceCounter: it counts nanoseconds.
inline constexpr std::int64_t kPerformanceFrequency = 1'000'000'000;

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Milliseconds, wrapping after 2^32.
DWORD GetTickCount();
// Writes the text to stderr (or to the sink set for tests).
void OutputDebugStringA(LPCSTR text);

// Nanoseconds since an origin of the caller's choosing.
using ClockSource = std::function<std::uint64_t()>;
// Replaces the time source; an empty function restores the system's.
void SetClockForTesting(ClockSource source);

// A clock that moves only when told, installed for its lifetime.
class ManualClock {
 public:
  explicit ManualClock(std::uint64_t startNanoseconds = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void AdvanceNanoseconds(std::uint64_t ns) { now_ += ns; }
  void AdvanceMilliseconds(std::uint64_t ms) { now_ += ms * 1'000'000u; }
  std::uint64_t Nanoseconds() const { return now_; }

 private:
  std::uint64_t now_;
};

// Replaces where OutputDebugStringA writes; an empty function restores stderr.
void SetDebugOutputForTesting(std::function<void(const char*)> sink);
