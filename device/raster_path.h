#pragma once
// Which inner loops the rasterizer runs. Every path gives the same pixels to
// the bit; they differ only in speed:
//   kPlain  one pixel at a time in portable C++ (the reference the others
//           are tested against),
//   kSse2   four pixels at a time with SSE2 (every x86-64 processor),
//   kAvx2   eight pixels at a time with AVX2, where the processor has it.
// The device starts on the fastest path the processor offers. The
// environment variable SWFVIEW_RASTER_PATH (plain, sse2 or avx2) chooses
// another when the program starts, and tests and benchmarks switch with
// SetRasterPathForTesting.

enum class RasterPath { kPlain, kSse2, kAvx2 };

inline constexpr RasterPath kAllRasterPaths[] = {RasterPath::kPlain, RasterPath::kSse2,
                                                 RasterPath::kAvx2};

// "plain", "sse2" or "avx2".
const char* RasterPathName(RasterPath path);

// Whether this build and this processor can run the path (kPlain always).
bool RasterPathAvailable(RasterPath path);

// The fastest available path.
RasterPath BestRasterPath();

// The path drawing uses now.
RasterPath ActiveRasterPath();

// Makes drawing use `path`; false, changing nothing, when it is not
// available here.
bool SetRasterPathForTesting(RasterPath path);
