// Choosing the kernel set: from the environment at start, and by hand only
// among the sets this build and processor can run.

#include "base/kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Run as well with SWFVIEW_KERNELS set (see CMakeLists.txt).
TEST(KernelSet, StartsOnTheNamedSetOrElseTheFastest) {
  EXPECT_TRUE(KernelSetAvailable(KernelSet::Portable));
  EXPECT_TRUE(KernelSetAvailable(BestKernelSet()));
  KernelSet expected = BestKernelSet();
  if (const char* name = std::getenv("SWFVIEW_KERNELS")) {
    for (KernelSet s : kAllKernelSets) {
      if (std::string(name) == KernelSetName(s) && KernelSetAvailable(s)) expected = s;
    }
  }
  EXPECT_EQ(ActiveKernelSet(), expected);
#if defined(__x86_64__)
  EXPECT_TRUE(KernelSetAvailable(KernelSet::SSE2));
  EXPECT_EQ(KernelSetAvailable(KernelSet::AVX2), __builtin_cpu_supports("avx2") != 0);
#endif
}

TEST(KernelSet, CanBeForcedOnlyToAnAvailableSetAndIsPutBackAfterAScope) {
  const KernelSet before = ActiveKernelSet();
  for (KernelSet s : kAllKernelSets) {
    SCOPED_TRACE(KernelSetName(s));
    {
      ScopedKernelSet use(KernelSet::Portable);
      EXPECT_EQ(SetKernelSet(s), KernelSetAvailable(s));
      EXPECT_EQ(ActiveKernelSet(), KernelSetAvailable(s) ? s : KernelSet::Portable);
    }
    EXPECT_EQ(ActiveKernelSet(), before);
    ScopedKernelSet scoped(s);
    EXPECT_EQ(scoped.ok(), KernelSetAvailable(s));
  }
}

}  // namespace
