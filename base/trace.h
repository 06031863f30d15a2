#pragma once
// The trace channel. Every parsing and decoding step reports what it read
// through dprintf; by default the texts go nowhere. The command line's
// --trace option points them at stderr.

#include <cstdio>

// printf-style; a no-op unless an output has been set.
void dprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sets where trace texts go (nullptr turns tracing off, the default).
void SetTraceOutput(std::FILE* out);

// True when trace texts go somewhere; lets callers skip costly formatting.
bool TraceEnabled();
