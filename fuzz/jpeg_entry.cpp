#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_points.h"
#include "jpeg/decoder.h"
#include "swf/bitmaps.h"

namespace {

// The largest frame that any SOF0 marker in the bytes announces.
long long JPEGFramePixels(const uint8_t* data, int length) {
  long long most = 0;
  for (int i = 0; i + 9 < length; ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xC0) {
      const long long height = (data[i + 5] << 8) | data[i + 6];
      const long long width = (data[i + 7] << 8) | data[i + 8];
      if (width * height > most) most = width * height;
    }
  }
  return most;
}

}  // namespace

void FuzzJPEG(const uint8_t* data, size_t size) {
  const int length = size > INT_MAX ? INT_MAX : static_cast<int>(size);
  // The viewer never hands the decoder a stream whose frame its bytes
  // cannot fill; such claims are the movie reader's to refuse.
  if (RefuseJPEGClaim(data, length) != nullptr) return;
  // Large frames cost the plain path seconds under the sanitizers and teach
  // the fuzzer nothing new; the movie target and the decoder's tests cover
  // them.
  if (JPEGFramePixels(data, length) > kFuzzMaxJPEGPixels) return;
  unsigned char* fast = nullptr;
  int fastW = -1, fastH = -1;
  const int fastOk = DecodeJPEG(data, length, &fast, &fastW, &fastH);
  unsigned char* plain = nullptr;
  int plainW = -1, plainH = -1;
  const int plainOk = DecodeJPEGPlain(data, length, &plain, &plainW, &plainH);

  bool same = fastOk == plainOk;
  if (same && fastOk == 1) {
    same = fastW == plainW && fastH == plainH && fastW > 0 && fastH > 0 &&
           fastW <= kMaxJPEGDimension && fastH <= kMaxJPEGDimension &&
           std::memcmp(fast, plain, static_cast<size_t>(fastW) * fastH * 3) == 0;
  }
  delete[] fast;
  delete[] plain;
  if (!same) {
    std::fprintf(stderr, "FuzzJPEG: the fast and the plain decoding differ\n");
    std::abort();
  }
}
