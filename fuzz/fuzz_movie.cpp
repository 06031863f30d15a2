// libFuzzer target: see FuzzMovie in entry_points.h.
#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMovie(data, size);
  return 0;
}
