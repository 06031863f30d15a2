#include "base/trace.h"

#include <atomic>
#include <cstdarg>

namespace {
std::atomic<std::FILE*> g_traceOut{nullptr};
}

void dprintf(const char* format, ...) {
  std::FILE* out = g_traceOut.load(std::memory_order_relaxed);
  if (out == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
}

void SetTraceOutput(std::FILE* out) { g_traceOut.store(out, std::memory_order_relaxed); }

bool TraceEnabled() { return g_traceOut.load(std::memory_order_relaxed) != nullptr; }
