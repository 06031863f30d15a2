/*
 * Runs one case in a child process, prints how it went, and turns its exit, time and peak memory
 * into test expectations.
 */
#include "hostile_run.h"

#include <cctype>
#include <cstdio>

#include "isolated_run.h"

double HostileCaseSeconds() { return UnderAddressSanitizer() ? 150.0 : 15.0; }

void ExpectBoundedRun(const HostileCase& c, const std::function<int()>& work, int heldCopies) {
  const IsolatedResult r = RunIsolated(work, HostileCaseSeconds());
  EXPECT_TRUE(r.exited && r.exitCode == 0) << c.name << " " << r.Describe();
  std::printf("%s: %s\n", c.name.c_str(), r.Describe().c_str());
  if (!UnderAddressSanitizer()) {
    EXPECT_LE(r.peakKb * 1024, kHostileBaseMemory + heldCopies * c.heldBytes)
        << c.name << " " << r.Describe();
  }
}

// "a tag claiming 2 GiB" becomes ATagClaiming2GiB. Names differing only in punctuation would
// collide, and GoogleTest requires unique ones.
std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  std::string name;
  bool upper = true;
  for (char ch : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }
