/*
 * Chooses the rasterizer's inner loop at run time. The first call that needs the current choice
 * settles it from the environment or the processor and keeps it in one process-wide atomic, which
 * later calls read and the test setter replaces. Both ways of setting it go through the same
 * availability check, so a path this machine cannot run is not stored.
 */
#include "device/raster_path.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The compiler's check also asks the system whether it saves the AVX
  // registers across task switches.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The path named by SWFVIEW_RASTER_PATH when it is set and available, else
// the fastest.
RasterPath StartingPath() {
  // An unknown or unavailable name is passed over without an error, and the fastest path is used.
  if (const char* name = std::getenv("SWFVIEW_RASTER_PATH")) {
    for (RasterPath p : kAllRasterPaths) {
      if (std::strcmp(name, RasterPathName(p)) == 0 && RasterPathAvailable(p)) return p;
    }
  }
  return BestRasterPath();
}

std::atomic<RasterPath>& Active() {
  // Built on first use, so the environment is consulted once; later changes to the variable have
  // no effect.
  static std::atomic<RasterPath> active{StartingPath()};
  return active;
}

}  // namespace

const char* RasterPathName(RasterPath path) {
  switch (path) {
    case RasterPath::kPlain:
      return "plain";
    case RasterPath::kSse2:
      return "sse2";
    case RasterPath::kAvx2:
      return "avx2";
  }
  return "plain";
}

bool RasterPathAvailable(RasterPath path) {
  switch (path) {
    case RasterPath::kPlain:
      return true;
    case RasterPath::kSse2:
#if defined(__x86_64__) && defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case RasterPath::kAvx2: {
      static const bool available = RasterPathAvailable(RasterPath::kSse2) && CpuHasAvx2();
      return available;
    }
  }
  return false;
}

RasterPath BestRasterPath() {
  if (RasterPathAvailable(RasterPath::kAvx2)) return RasterPath::kAvx2;
  if (RasterPathAvailable(RasterPath::kSse2)) return RasterPath::kSse2;
  return RasterPath::kPlain;
}

RasterPath ActiveRasterPath() { return Active().load(std::memory_order_relaxed); }

bool SetRasterPathForTesting(RasterPath path) {
  if (!RasterPathAvailable(path)) return false;
  Active().store(path, std::memory_order_relaxed);
  return true;
}
