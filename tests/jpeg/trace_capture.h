#pragma once
// Collects what the decoder traces while an instance lives.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/trace.h"

class TraceCapture {
 public:
  TraceCapture() : stream_(open_memstream(&buffer_, &size_)) { SetTraceOutput(stream_); }
  ~TraceCapture() {
    SetTraceOutput(nullptr);
    std::fclose(stream_);
    std::free(buffer_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::string Text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};
