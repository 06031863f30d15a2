// The built program dumping into a pipe that its reader closes early, and
// into a file that cannot take the bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/child_process.h"
#include "tests/app/dump_movies.h"

namespace fs = std::filesystem;

namespace {

// Far more output than a pipe holds, in both forms.
std::string BigMovie() {
  static const std::string path = [] {
    const fs::path p = fs::temp_directory_path() /
                       ("swfview-dump-process-" + std::to_string(getpid()) + ".swf");
    const Bytes file = ShowFrameMovie(100000, false);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return p.string();
  }();
  return path;
}

class DumpProcess : public ::testing::TestWithParam<const char*> {
 protected:
  static void TearDownTestSuite() { fs::remove(BigMovie()); }
};

TEST_P(DumpProcess, EndsQuietlyWithZeroWhenThePipeIsClosedEarly) {
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);  // the child must not hold the read end
  std::string head;
  const ChildResult r = RunChild(SWFVIEW_BINARY, {GetParam(), BigMovie()}, pipeFds[1], [&] {
    close(pipeFds[1]);
    char chunk[4096];
    const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);  // like `head -c 4096`
    if (n > 0) head.assign(chunk, static_cast<size_t>(n));
    close(pipeFds[0]);
  });
  EXPECT_TRUE(r.exited) << "killed by signal " << r.code;
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(head.empty());
}

TEST_P(DumpProcess, SaysWhyAndExitsThreeWhenTheOutputCannotBeWritten) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  const ChildResult r = RunChild(SWFVIEW_BINARY, {GetParam(), BigMovie()}, full);
  close(full);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "swfview: cannot write the dump: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Forms, DumpProcess, ::testing::Values("--dump", "--dump-json"),
                         [](const auto& info) { return std::string(info.param + 2) == "dump" ? "Text" : "Json"; });

}  // namespace
