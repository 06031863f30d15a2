#pragma once
// Reference counting for the device layer's objects, in the manner of COM:
// an object starts with one reference held by whoever created it, AddRef adds
// one, Release drops one and deletes the object when none is left. Both
// return the count that remains.

#include <memory>

#include "device/win_types.h"

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  ULONG AddRef() { return ++refs_; }
  ULONG Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;  // the last reference owned the object
    return left;
  }

 protected:
  virtual ~RefCounted() = default;

 private:
  ULONG refs_ = 1;
};

// Owner of one reference, released on destruction: for code of our own that
// holds a device or a texture (tests, the headless renderer).
struct ReleaseDeleter {
  void operator()(RefCounted* object) const {
    if (object) object->Release();
  }
};
template <typename T>
using RefPtr = std::unique_ptr<T, ReleaseDeleter>;
