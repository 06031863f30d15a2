#include "device/texel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kLargePage = 2u << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

TexelMemory::TexelMemory(std::size_t count) {
  // The mapping below takes the level plus one large page.
  if (count == 0 || count > (SIZE_MAX - 2 * kLargePage) / sizeof(std::uint32_t)) return;
  const std::size_t bytes = count * sizeof(std::uint32_t);
  if (bytes < kLargePage) {
    texels_ = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
    return;
  }
  // Map a large page more than needed, then give back the head before the
  // first large-page boundary and the tail after the level, so the level
  // starts on a boundary. Fresh mappings read as zeros.
  const std::size_t size = RoundUp(bytes, kPage);
  const std::size_t span = size + kLargePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return;
  const auto base = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = RoundUp(base, kLargePage);
  if (start > base) munmap(mapped, start - base);
  const std::uintptr_t end = base + span;
  if (end > start + size) munmap(reinterpret_cast<void*>(start + size), end - (start + size));
  // Only a hint: without large pages the level is plain pages.
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  texels_ = reinterpret_cast<std::uint32_t*>(start);
  mappedBytes_ = size;
}

TexelMemory::~TexelMemory() { Release(); }

TexelMemory::TexelMemory(TexelMemory&& other) noexcept
    : texels_(std::exchange(other.texels_, nullptr)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)) {}

TexelMemory& TexelMemory::operator=(TexelMemory&& other) noexcept {
  if (this != &other) {
    Release();
    texels_ = std::exchange(other.texels_, nullptr);
    mappedBytes_ = std::exchange(other.mappedBytes_, 0);
  }
  return *this;
}

void TexelMemory::Release() {
  if (texels_ == nullptr) return;
  if (mappedBytes_ > 0)
    munmap(texels_, mappedBytes_);
  else
    std::free(texels_);
  texels_ = nullptr;
  mappedBytes_ = 0;
}
