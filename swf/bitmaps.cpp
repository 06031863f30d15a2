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

struct RgbBuffer {
  unsigned char* data = nullptr;
  ~RgbBuffer() { delete[] data; }
};

// Decodes the JPEG stream and packs its pixels as RRGGBBAA with alpha 255.
// A stream that does not decode, or pixels that cannot be allocated, leave
// the image empty.
template <typename Record>
void DecodeInto(Record& record, const uint8_t* jpeg, long long length) {
  RgbBuffer rgb;
  int width = 0;
  int height = 0;
  const int streamLength = static_cast<int>(std::min<long long>(length, INT32_MAX));
  DecodeJPEG(jpeg, streamLength, &rgb.data, &width, &height);
  if (rgb.data == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  uint32_t* pixels = new (std::nothrow) uint32_t[count];
  if (pixels == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgb.data + i * 3;
    pixels[i] = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                (static_cast<uint32_t>(p[2]) << 8) | 0xFFu;
  }
  record.Pixels = pixels;
  record.Width = width;
  record.Height = height;
}

// Inflates the alpha plane into a buffer of one byte per pixel (never less
// than 500,000 bytes) and puts each byte into its pixel. Bytes the inflation
// does not write stay 0.
void ApplyAlpha(stDefineBitsJPEG3& record, const uint8_t* alphaData, long long alphaLength) {
  const size_t pixels = static_cast<size_t>(record.Width) * static_cast<size_t>(record.Height);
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
  if (threads <= 0) threads = LoadThreads();
  threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), pending.size()));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next.fetch_add(1); i < pending.size(); i = next.fetch_add(1)) Decode(pending[i]);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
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
  DecodeOrDefer({&record, jpeg, jpegLength, alphaData, alphaLength}, ctx);
  return damage;
}
