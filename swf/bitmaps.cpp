#include "swf/bitmaps.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "jpeg/decoder.h"
#include "jpeg/trace.h"
#include "swf/parallel.h"
#include "swf/limits.h"

namespace {

// The JPEG data of both tags may or may not begin with FF D9 FF D8 (an
// empty image, then the real SOI) in front of its SOI; real movies carry it
// either way. When it is there, those four bytes are skipped.
void SkipErrorHeader(const uint8_t*& jpeg, long long& length) {
  if (length >= 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD9 && jpeg[2] == 0xFF && jpeg[3] == 0xD8) {
    jpeg += 4;
    length -= 4;
  }
}

// The frame size that the decoder's marker walk meets: the last SOF0 before
// the SOS, with bytes past the end read as 0. False when the walk would fail
// before reaching an SOS (the decoder then refuses the stream anyway).
bool PeekJPEGFrameSize(const uint8_t* data, long long length, long long& width, long long& height) {
  if (length < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
  const uint8_t* start = data + 2;
  const long long n = length - 2;
  const auto byteAt = [&](long long i) -> unsigned { return i >= 0 && i < n ? start[i] : 0u; };
  const auto wordAt = [&](long long i) -> long long { return (byteAt(i) << 8) | byteAt(i + 1); };
  bool found = false;
  for (long long pos = 0;;) {
    if (pos >= n || start[pos] != 0xFF) return false;
    ++pos;
    while (pos < n && start[pos] == 0xFF) ++pos;
    if (pos >= n) return false;
    const unsigned marker = start[pos];
    long long segmentLength = wordAt(pos + 1);
    if (marker == 0xC0) {
      height = wordAt(pos + 1 + 3);
      width = wordAt(pos + 1 + 5);
      found = true;
    } else if (marker == 0xD8 || marker == 0xD9) {
      segmentLength = 0;
    } else if (marker == 0xDA) {
      return found;
    }
    pos += 1 + segmentLength;
  }
}

// Decodes the JPEG stream straight into packed RRGGBBAA pixels with alpha
// 255 (the decoder's RGB values, without an RGB buffer in between). A
// stream that does not decode, or pixels that cannot be allocated, leave the
// image empty.
template <typename Record>
void DecodeInto(Record& record, const uint8_t* jpeg, long long length) {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  const int streamLength = static_cast<int>(std::min<long long>(length, INT32_MAX));
  DecodeJPEGToRGBA(jpeg, streamLength, &pixels, &width, &height);
  if (pixels == nullptr || width <= 0 || height <= 0) {
    delete[] pixels;
    return;
  }
  record.Pixels = pixels;
  record.Width = width;
  record.Height = height;
}

// Inflates the alpha plane into a buffer of one byte per pixel (never less
// than 500,000 bytes) and puts each byte into its pixel. Bytes the inflation
// does not write stay 0. Without pixels there is nothing to inflate for, so
// an alpha plane cannot cost more work than its image.
void ApplyAlpha(stDefineBitsJPEG3& record, const uint8_t* alphaData, long long alphaLength) {
  const size_t pixels = static_cast<size_t>(record.Width) * static_cast<size_t>(record.Height);
  if (pixels == 0) return;
  std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[std::max<size_t>(pixels, 500000)]());
  if (!alpha) {
    for (size_t i = 0; i < pixels; ++i) record.Pixels[i] &= 0xFFFFFF00u;
    return;
  }
  uLongf alphaSize = static_cast<uLongf>(std::max<size_t>(pixels, 500000));
  const int rc = uncompress(alpha.get(), &alphaSize, alphaData, static_cast<uLong>(alphaLength));
  if (rc != Z_OK) dprintf("Error decompressing JPEG3 Alpha - zlib error: %d", rc);
  for (size_t i = 0; i < pixels; ++i) record.Pixels[i] = (record.Pixels[i] & 0xFFFFFF00u) | alpha[i];
}

void Decode(const stPendingBitmap& job) {
  if (job.Record->TagCode == 21) {
    DecodeInto(static_cast<stDefineBitsJPEG2&>(*job.Record), job.Jpeg, job.JpegLength);
  } else {
    auto& record = static_cast<stDefineBitsJPEG3&>(*job.Record);
    DecodeInto(record, job.Jpeg, job.JpegLength);
    ApplyAlpha(record, job.Alpha, job.AlphaLength);
  }
}

// Deferring pays only without tracing: the trace texts of a deferred decode
// would come after every tag's, not beside their own tag's.
void DecodeOrDefer(const stPendingBitmap& job, stReadContext* ctx) {
  if (ctx != nullptr && ctx->Pending != nullptr && !TraceEnabled()) {
    ctx->Pending->push_back(job);
  } else {
    Decode(job);
  }
}

std::atomic<int> g_loadThreads{-1};

}  // namespace

const char* RefuseJPEGClaim(const uint8_t* jpeg, long long length) {
  long long width = 0;
  long long height = 0;
  if (!PeekJPEGFrameSize(jpeg, length, width, height)) return nullptr;
  if (width > kMaxJPEGDimension || height > kMaxJPEGDimension || width * height > kMaxJPEGPixels) {
    dprintf("ERROR> image of %lld x %lld is larger than the limit\n", width, height);
    return "image larger than the limit";
  }
  if (width * height > kMaxJPEGPixelsPerByte * length) {
    dprintf("ERROR> image of %lld x %lld claims more pixels than its %lld bytes can fill\n", width,
            height, length);
    return "image larger than its data can fill";
  }
  return nullptr;
}

void SetLoadThreads(int threads) { g_loadThreads.store(std::max(threads, 0)); }

int LoadThreads() {
  int n = g_loadThreads.load();
  if (n < 0) {
    const char* env = std::getenv("SWFVIEW_THREADS");
    n = env != nullptr ? std::max(std::atoi(env), 0) : 0;
    g_loadThreads.store(n);
  }
  if (n == 0) n = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return n;
}

void DecodePendingBitmaps(std::vector<stPendingBitmap>& pending, int threads) {
  ParallelFor(pending.size(), threads > 0 ? threads : LoadThreads(),
              [&](size_t i) { Decode(pending[i]); });
  pending.clear();
}

const char* ReadDefineBitsJPEG2(const uint8_t* body, stDefineBitsJPEG2& record, int length,
                                stReadContext* ctx) {
  if (length < 2) return "body ends inside CharacterID";
  record.CharacterID = ReadU16(body);
  dprintf("\tstDefineBitsJPEG2 : CharacterID: %d\n", record.CharacterID);
  const uint8_t* jpeg = body + 2;
  long long jpegLength = length - 2;
  SkipErrorHeader(jpeg, jpegLength);
  if (const char* refused = RefuseJPEGClaim(jpeg, jpegLength)) return refused;
  DecodeOrDefer({&record, jpeg, jpegLength, nullptr, 0}, ctx);
  return nullptr;
}

const char* ReadDefineBitsJPEG3(const uint8_t* body, stDefineBitsJPEG3& record, int length,
                                stReadContext* ctx) {
  if (length < 2) return "body ends inside CharacterID";
  record.CharacterID = ReadU16(body);
  dprintf("\tstDefineBitsJPEG3 : CharacterID: %d\n", record.CharacterID);
  if (length < 6) return "body ends inside AlphaDataOffset";
  record.AlphaDataOffset = ReadU32(body + 2);
  const char* damage = nullptr;
  // The JPEG part is cut to the body; whatever follows it is the alpha plane.
  long long jpegLength = record.AlphaDataOffset;
  if (jpegLength > length - 6) {
    jpegLength = length - 6;
    damage = "AlphaDataOffset runs past the body";
  }
  const uint8_t* alphaData = body + 6 + jpegLength;
  const long long alphaLength = length - 6 - jpegLength;
  const uint8_t* jpeg = body + 6;
  SkipErrorHeader(jpeg, jpegLength);
  if (const char* refused = RefuseJPEGClaim(jpeg, jpegLength)) return damage ? damage : refused;
  DecodeOrDefer({&record, jpeg, jpegLength, alphaData, alphaLength}, ctx);
  return damage;
}
