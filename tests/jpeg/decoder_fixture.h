#pragma once
// A zero-filled decoder context over a stream held in an exact-size buffer.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "jpeg/decoder.h"
#include "jpeg/fast_pixels.h"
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

// The ways to decode: DecodeJPEG with the kernels the processor allows,
// DecodeJPEG with the portable kernels only, the plain procedure, and
// DecodeJPEGToRGBA (with either kernels), its words unpacked to R, G, B.
enum class Path { Fast, FastPortable, Plain, RGBA, RGBAPortable };

inline constexpr Path kFastPaths[] = {Path::Fast, Path::FastPortable, Path::RGBA,
                                      Path::RGBAPortable};

inline const char* PathName(Path path) {
  switch (path) {
    case Path::Fast: return "fast";
    case Path::FastPortable: return "fast portable";
    case Path::Plain: return "plain";
    case Path::RGBA: return "RGBA";
    case Path::RGBAPortable: return "RGBA portable";
  }
  return "?";
}

// Turns the kernels off for its lifetime when asked.
class PortableKernels {
 public:
  explicit PortableKernels(bool portable) : was_(JPEGSimdEnabled()) {
    if (portable) SetJPEGSimdEnabled(false);
  }
  ~PortableKernels() { SetJPEGSimdEnabled(was_); }

 private:
  bool was_;
};

// An RGBA result whose words do not end in 0xFF comes back with result -1,
// so that it matches no other.
inline Decoded DecodeRGBA(const ExactBuffer& buffer) {
  Decoded out;
  uint32_t* words = nullptr;
  out.result = DecodeJPEGToRGBA(buffer.data(), buffer.size(), &words, &out.width, &out.height);
  if (words == nullptr) return out;
  const std::unique_ptr<uint32_t[]> owned(words);
  const size_t count = static_cast<size_t>(out.width) * out.height;
  out.pixels.reset(new unsigned char[count * 3]);
  for (size_t i = 0; i < count; ++i) {
    if ((words[i] & 0xFF) != 0xFF) out.result = -1;
    out.pixels[3 * i] = static_cast<unsigned char>(words[i] >> 24);
    out.pixels[3 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
    out.pixels[3 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
  }
  return out;
}

inline Decoded Decode(const Bytes& bytes, Path path = Path::Fast) {
  const ExactBuffer buffer(bytes);
  const PortableKernels kernels(path == Path::FastPortable || path == Path::RGBAPortable);
  if (path == Path::RGBA || path == Path::RGBAPortable) return DecodeRGBA(buffer);
  Decoded out;
  unsigned char* pixels = nullptr;
  out.result = (path == Path::Plain ? DecodeJPEGPlain : DecodeJPEG)(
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

// The first fast path whose result differs from the plain procedure's, or
// nullptr when all agree.
inline const char* FirstDisagreeingPath(const Bytes& bytes) {
  const Decoded plain = Decode(bytes, Path::Plain);
  for (Path path : kFastPaths)
    if (!SameDecoding(Decode(bytes, path), plain)) return PathName(path);
  return nullptr;
}
