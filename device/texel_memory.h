#pragma once
// Zeroed memory for texture levels. Small levels come from the heap; large
// ones are mapped straight from the system, laid out so that the kernel can
// back them with large pages: a big texture then costs a few page faults
// instead of one per 4 KiB, and goes back to the system when it is freed.
#include <cstddef>
#include <cstdint>

class TexelMemory {
 public:
  TexelMemory() = default;
  // Zeroed room for `count` texels; empty when the memory cannot be had.
  explicit TexelMemory(std::size_t count);
  ~TexelMemory();
  TexelMemory(TexelMemory&& other) noexcept;
  TexelMemory& operator=(TexelMemory&& other) noexcept;
  TexelMemory(const TexelMemory&) = delete;
  TexelMemory& operator=(const TexelMemory&) = delete;

  std::uint32_t* get() const { return texels_; }
  explicit operator bool() const { return texels_ != nullptr; }

 private:
  void Release();

  std::uint32_t* texels_ = nullptr;
  std::size_t mappedBytes_ = 0;  // 0: from the heap
};
