// libFuzzer target: see FuzzShape in entry_points.h.
#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzShape(data, size);
  return 0;
}
