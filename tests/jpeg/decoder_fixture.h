#pragma once
// A zero-filled decoder context over a stream held in an exact-size buffer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/kernels.h"
#include "jpeg/decoder.h"
#include "jpeg/fast_pixels.h"
#include "stream_builder.h"

namespace jpegtest {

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

// The ways to decode: the plain procedure, and DecodeJPEG, DecodeJPEGToRGBA
// and DecodeJPEGInto with ARGB words in padded rows (the words unpacked to
// R, G, B) with the best kernels the processor has, with at most SSE2, and
// with the portable code only.
enum class Path {
  Plain, Fast, FastSSE2, FastPortable, RGBA, RGBASSE2, RGBAPortable, ARGB, ARGBSSE2, ARGBPortable
};

inline constexpr Path kFastPaths[] = {Path::Fast, Path::FastSSE2, Path::FastPortable,
                                      Path::RGBA, Path::RGBASSE2, Path::RGBAPortable,
                                      Path::ARGB, Path::ARGBSSE2, Path::ARGBPortable};

inline const char* PathName(Path path) {
  switch (path) {
    case Path::Plain: return "plain";
    case Path::Fast: return "fast";
    case Path::FastSSE2: return "fast SSE2";
    case Path::FastPortable: return "fast portable";
    case Path::RGBA: return "RGBA";
    case Path::RGBASSE2: return "RGBA SSE2";
    case Path::RGBAPortable: return "RGBA portable";
    case Path::ARGB: return "ARGB";
    case Path::ARGBSSE2: return "ARGB SSE2";
    case Path::ARGBPortable: return "ARGB portable";
  }
  return "?";
}

// The kernel set a path decodes with; the unnamed fast paths take the
// fastest this processor has.
inline KernelSet KernelsOf(Path path) {
  if (path == Path::FastSSE2 || path == Path::RGBASSE2 || path == Path::ARGBSSE2)
    return KernelSet::SSE2;
  if (path == Path::FastPortable || path == Path::RGBAPortable || path == Path::ARGBPortable)
    return KernelSet::Portable;
  return BestKernelSet();
}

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

// ARGB words into rows padded by at least 7 words of a marker value, each
// row starting on a 64-byte boundary (where the widest stores may stream
// past the caches): a result whose words do not start with 0xFF, or whose
// padding changed, comes back with result -1.
inline constexpr uint32_t kMarker = 0x5A5A5A5Au;
inline constexpr int kPad = 7;

inline Decoded DecodeARGB(const ExactBuffer& buffer) {
  struct Target {
    std::vector<uint32_t> storage;
    uint32_t* words = nullptr;
    int pitchWords = 0;
  } target;
  const JPEGTargetFn acquire = [](void* context, int width, int height) {
    Target& t = *static_cast<Target*>(context);
    t.pitchWords = (width + kPad + 15) / 16 * 16;
    t.storage.assign(static_cast<size_t>(t.pitchWords) * height + 16, kMarker);
    const auto address = reinterpret_cast<std::uintptr_t>(t.storage.data());
    t.words = t.storage.data() + ((64 - address % 64) % 64) / 4;
    return stJPEGTarget{t.words, static_cast<std::ptrdiff_t>(t.pitchWords) * 4,
                        JPEGWordOrder::ARGB};
  };
  Decoded out;
  out.result = DecodeJPEGInto(buffer.data(), buffer.size(), acquire, &target, &out.width,
                              &out.height);
  if (out.result == 0) return out;
  out.pixels.reset(new unsigned char[static_cast<size_t>(out.width) * out.height * 3]);
  for (int y = 0; y < out.height; ++y) {
    const uint32_t* row = target.words + static_cast<size_t>(y) * target.pitchWords;
    for (int x = 0; x < target.pitchWords; ++x) {
      if (x >= out.width) {
        if (row[x] != kMarker) out.result = -1;
        continue;
      }
      if (row[x] >> 24 != 0xFF) out.result = -1;
      unsigned char* p = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 3];
      p[0] = static_cast<unsigned char>(row[x] >> 16);
      p[1] = static_cast<unsigned char>(row[x] >> 8);
      p[2] = static_cast<unsigned char>(row[x]);
    }
  }
  return out;
}

inline Decoded Decode(const Bytes& bytes, Path path = Path::Fast) {
  const ExactBuffer buffer(bytes);
  const ScopedKernelSet kernels(KernelsOf(path));
  if (path == Path::RGBA || path == Path::RGBASSE2 || path == Path::RGBAPortable)
    return DecodeRGBA(buffer);
  if (path == Path::ARGB || path == Path::ARGBSSE2 || path == Path::ARGBPortable)
    return DecodeARGB(buffer);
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

}  // namespace jpegtest
