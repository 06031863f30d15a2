// A movie file read in the full mode and played: the default movie's
// picture, bitmaps and sprites reach the pixels.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "stage/player.h"
#include "stage/render.h"

namespace {

const std::string kDefaultMovie = std::string(SWFVIEW_SOURCE_DIR) + "/media/explode.swf";

// Pixels that are not the background colour.
int Drawn(const vec::Surface& s, vec::Color bg) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(s.Row(y) + x);
      if (p[0] != bg.r || p[1] != bg.g || p[2] != bg.b) ++n;
    }
  return n;
}

TEST(MovieFile, TheDefaultMoviePlaysAndDraws) {
  stLoadReport report;
  int status = -1;
  auto movie = stage::LoadMovie(kDefaultMovie.c_str(), &report, &status);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(report.Damaged) << report.What;
  EXPECT_EQ(movie->FrameCount(), movie->Header().FrameCount);
  stage::Player player(movie);
  player.Advance();
  const stage::Frame first = player.Draw();
  const vec::Surface a = stage::RenderShowAll(first, 110, 80);
  EXPECT_GT(Drawn(a, first.background), 110 * 80 / 4);
  for (int i = 0; i < 30; ++i) player.Advance();  // past the frame the picture shatters
  const vec::Surface b = stage::RenderShowAll(player.Draw(), 110, 80);
  EXPECT_NE(a.Pixels(), b.Pixels());
  if (const char* dump = std::getenv("STAGE_DUMP")) {  // a look at the frames by eye
    for (const vec::Surface* s : {&a, &b}) {
      std::string path = std::string(dump) + (s == &a ? "-1.ppm" : "-31.ppm");
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6 %d %d 255\n", s->Width(), s->Height());
        for (uint32_t w : s->Pixels()) std::fwrite(&w, 1, 3, f);
        std::fclose(f);
      }
    }
  }
}

TEST(MovieFile, AMissingFileLoadsNothing) {
  int status = -1;
  EXPECT_EQ(stage::LoadMovie("/nonexistent/movie.swf", nullptr, &status), nullptr);
  EXPECT_EQ(status, 2);
}

}  // namespace
