#pragma once
// A zero-filled decoder context over a stream held in an exact-size buffer.
#include <memory>

#include "jpeg/decoder.h"
#include "stream_builder.h"

class StreamDecoder {
 public:
  // The stream starts at the first byte of bytes (no SOI expected).
  explicit StreamDecoder(const Bytes& bytes)
      : buffer_(bytes), decoder_(std::make_unique<stJPEGDecoder>()) {
    decoder_->streamStart = buffer_.data();
    decoder_->streamLength = buffer_.size();
    decoder_->readPos = buffer_.data();
  }
  stJPEGDecoder* get() { return decoder_.get(); }
  stJPEGDecoder* operator->() { return decoder_.get(); }
  const uint8_t* start() const { return buffer_.data(); }
  const uint8_t* end() const { return buffer_.data() + buffer_.size(); }

 private:
  ExactBuffer buffer_;
  std::unique_ptr<stJPEGDecoder> decoder_;
};

// The result of DecodeJPEG (or DecodeJPEGPlain) with its out-values.
struct Decoded {
  int result = 0;
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char[]> pixels;

  const unsigned char* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 3];
  }
};

enum class Path { Fast, Plain };

inline Decoded Decode(const Bytes& bytes, Path path = Path::Fast) {
  const ExactBuffer buffer(bytes);
  Decoded out;
  unsigned char* pixels = nullptr;
  out.result = (path == Path::Fast ? DecodeJPEG : DecodeJPEGPlain)(
      buffer.data(), buffer.size(), &pixels, &out.width, &out.height);
  out.pixels.reset(pixels);
  return out;
}

// True when both results are the same: same result, size and pixels.
inline bool SameDecoding(const Decoded& a, const Decoded& b) {
  if (a.result != b.result || a.width != b.width || a.height != b.height) return false;
  if (a.result == 0) return a.pixels == nullptr && b.pixels == nullptr;
  const size_t size = static_cast<size_t>(a.width) * a.height * 3;
  return std::equal(a.pixels.get(), a.pixels.get() + size, b.pixels.get());
}
