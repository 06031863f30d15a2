#pragma once
// Runs a scope on one raster path and puts the previous one back after it.

#include <ostream>

#include "device/raster_path.h"

class ScopedRasterPath {
 public:
  explicit ScopedRasterPath(RasterPath path) : previous_(ActiveRasterPath()) {
    ok_ = SetRasterPathForTesting(path);
  }
  ~ScopedRasterPath() { SetRasterPathForTesting(previous_); }
  ScopedRasterPath(const ScopedRasterPath&) = delete;
  ScopedRasterPath& operator=(const ScopedRasterPath&) = delete;

  // Whether the path is available here (and so in use).
  bool ok() const { return ok_; }

 private:
  RasterPath previous_;
  bool ok_ = false;
};

// Test names and messages show the path's name.
inline void PrintTo(RasterPath path, std::ostream* os) { *os << RasterPathName(path); }
