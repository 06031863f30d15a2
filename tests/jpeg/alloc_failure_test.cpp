// Allocation failures. This executable replaces the global allocation
// functions so that a chosen non-throwing allocation fails; everything else
// is served by malloc as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "decoder_fixture.h"
#include "jpeg/decoder.h"
#include "stream_builder.h"
#include "trace_capture.h"

using namespace jpegtest;

namespace {
int g_nothrowAllocations = 0;
int g_failNothrowAllocation = -1;  // index of the one to fail, -1 for none

void* Allocate(std::size_t size) { return std::malloc(size ? size : 1); }

void* AllocateNothrow(std::size_t size) {
  if (g_nothrowAllocations++ == g_failNothrowAllocation) return nullptr;
  return Allocate(size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

Bytes SmallStream() {
  ScanWriter scan(StandardDCTable(), FullACTable());
  for (int c = 1; c <= 3; ++c) scan.DCOnlyBlock(c, 0);
  return BaselineStream(8, 8, 1, 1, scan.Finish());
}

struct Outcome {
  int result;
  bool outValuesUntouched;
  std::string trace;
};

enum class Entry { RGB, RGBA };

// Decodes SmallStream through the given entry with the given non-throwing
// allocation failing.
Outcome DecodeFailing(int allocation, Entry entry) {
  const ExactBuffer buffer(SmallStream());
  unsigned char sentinel = 0;
  unsigned char* pixels = &sentinel;
  uint32_t wordSentinel = 0;
  uint32_t* words = &wordSentinel;
  int width = -1, height = -1;
  TraceCapture capture;
  g_nothrowAllocations = 0;
  g_failNothrowAllocation = allocation;
  const int result =
      entry == Entry::RGB
          ? DecodeJPEG(buffer.data(), buffer.size(), &pixels, &width, &height)
          : DecodeJPEGToRGBA(buffer.data(), buffer.size(), &words, &width, &height);
  g_failNothrowAllocation = -1;
  const bool untouched =
      pixels == &sentinel && words == &wordSentinel && width == -1 && height == -1;
  if (result == 1) {
    if (entry == Entry::RGB)
      delete[] pixels;
    else
      delete[] words;
  }
  return {result, untouched, capture.Text()};
}

constexpr Entry kEntries[] = {Entry::RGB, Entry::RGBA};

const char* EntryName(Entry entry) { return entry == Entry::RGB ? "DecodeJPEG" : "DecodeJPEGToRGBA"; }

TEST(JpegAllocation, NoContextMeansNoImageAndUntouchedOutValues) {
  for (Entry entry : kEntries) {
    const Outcome outcome = DecodeFailing(0, entry);
    EXPECT_EQ(outcome.result, 0) << EntryName(entry);
    EXPECT_TRUE(outcome.outValuesUntouched) << EntryName(entry);
    EXPECT_EQ(outcome.trace, "Not enough memory to alloc the structure need for decompressing\n");
  }
}

TEST(JpegAllocation, NoPixelBufferMeansNoImageAndUntouchedOutValues) {
  for (Entry entry : kEntries) {
    const Outcome outcome = DecodeFailing(1, entry);
    EXPECT_EQ(outcome.result, 0) << EntryName(entry);
    EXPECT_TRUE(outcome.outValuesUntouched) << EntryName(entry);
  }
}

TEST(JpegAllocation, TwoAllocationsMakeAnImage) {
  for (Entry entry : kEntries) {
    const Outcome outcome = DecodeFailing(2, entry);
    EXPECT_EQ(outcome.result, 1) << EntryName(entry);
    EXPECT_EQ(g_nothrowAllocations, 2) << EntryName(entry);
  }
}

}  // namespace
