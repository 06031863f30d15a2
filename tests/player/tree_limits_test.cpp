// Movies that try to grow the tree without bound: sprites that place
// themselves, chains of sprites, millions of placements, and long tag lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "movie_helpers.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(TreeLimits, SpriteThatPlacesItselfIsNotPlacedInsideItself) {
  MovieWriter m;
  TagListWriter self;
  self.Place(MakePlace(1, 10)).ShowFrame().Place(MakePlace(2, 10)).ShowFrame().End();
  m.Tags.Sprite(10, self).Place(MakePlace(1, 10)).ShowFrame().ShowFrame().ShowFrame().End();
  PlayedMovie movie(m);
  for (int tick = 1; tick <= 3; ++tick) {
    movie.Tick();
    EXPECT_EQ(Stage(movie.Root()), "10()") << "after tick " << tick;
  }
}

TEST(TreeLimits, ChainOfMutuallyPlacingSpritesStopsAtTheFirstRepeat) {
  MovieWriter m;
  TagListWriter a, b, c;
  a.Place(MakePlace(1, 11)).ShowFrame().End();
  b.Place(MakePlace(1, 12)).ShowFrame().End();
  c.Place(MakePlace(1, 10)).Place(MakePlace(2, 11)).ShowFrame().End();
  m.Tags.Sprite(10, a).Sprite(11, b).Sprite(12, c);
  m.Tags.Place(MakePlace(1, 10)).Place(MakePlace(2, 12)).ShowFrame().End();
  PlayedMovie movie(m);
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "10(11(12())) 12(10(11()) 11())");
}

TEST(TreeLimits, SpriteInstancesNestAtMost64Deep) {
  // Sprite i places sprite i + 1, for 100 distinct sprites.
  MovieWriter m;
  for (int id = 1; id <= 100; ++id) {
    TagListWriter s;
    s.Place(MakePlace(1, id + 1)).ShowFrame().End();
    m.Tags.Sprite(id, s);
  }
  m.Tags.Place(MakePlace(1, 1)).ShowFrame().End();
  PlayedMovie movie(m);
  movie.Tick();
  EXPECT_EQ(SpriteDepth(movie.Root()), kMaxSpriteNesting);
  const stDisplayObject* deepest = &movie.Root();
  while (deepest->Children[0] != nullptr) deepest = deepest->Children[0];
  EXPECT_EQ(deepest->NestLevel, kMaxSpriteNesting);
  EXPECT_EQ(deepest->CharacterID, kMaxSpriteNesting);
}

// Shape 1; sprite 3 places it 500 times, sprite 2 places sprite 3 500 times,
// and the root places sprite 2 four times: a million shapes asked for.
MovieWriter MillionObjects() {
  MovieWriter m;
  TagListWriter s3, s2;
  for (int d = 0; d < kMaxChildren; ++d) s3.Place(MakePlace(d, 1));
  for (int d = 0; d < kMaxChildren; ++d) s2.Place(MakePlace(d, 3));
  s3.ShowFrame().End();
  s2.ShowFrame().End();
  m.Tags.Shape(*Square(1)).Sprite(3, s3).Sprite(2, s2);
  for (int d = 0; d < 4; ++d) m.Tags.Place(MakePlace(d, 2));
  m.Tags.ShowFrame().ShowFrame().End();
  return m;
}

TEST(TreeLimits, MillionPlacementsStopAtTheHardLimit) {
  const int before = g_numLiveDisplayObjects;
  {
    PlayedMovie movie(MillionObjects());
    for (int tick = 1; tick <= 4; ++tick) {
      movie.Tick();
      EXPECT_EQ(g_numLiveDisplayObjects, kMaxLiveDisplayObjects) << "after tick " << tick;
      // Every node but those that existed before and the movie's own root.
      EXPECT_EQ(CountSubtree(movie.Root()), kMaxLiveDisplayObjects - before - 1)
          << "after tick " << tick;
    }
  }
  EXPECT_EQ(g_numLiveDisplayObjects, before);
}

// A tree that is wide (many sprites per node), deep (a chain of 70 sprites)
// and self-referencing (sprites that place themselves and each other), in a
// root of twenty frames that keeps restarting it.
MovieWriter WildTree() {
  MovieWriter m;
  const int kChain = 70;  // sprites 100 .. 169, each placing the next and itself
  for (int i = 0; i < kChain; ++i) {
    TagListWriter s;
    s.Place(MakePlace(1, 100 + i + 1)).Place(MakePlace(2, 100 + i)).Place(MakePlace(3, 1));
    s.ShowFrame().Place(MakeMove(3, MakeTranslate(20, 0))).ShowFrame().End();
    m.Tags.Sprite(100 + i, s);
  }
  TagListWriter c, b, a;
  c.Place(MakePlace(1, 100)).Place(MakePlace(2, 30)).ShowFrame().Remove(2).ShowFrame().End();
  for (int d = 0; d < 4; ++d) b.Place(MakePlace(d, 20));  // b: four c's and a (refused)
  b.Place(MakePlace(9, 10)).ShowFrame().End();
  a.Place(MakePlace(1, 10)).Place(MakePlace(2, 30)).Place(MakePlace(3, 30));
  a.ShowFrame().Remove(2).Place(MakePlace(4, 30)).ShowFrame().End();
  m.Tags.Shape(*Square(1)).Sprite(20, c).Sprite(30, b).Sprite(10, a);
  for (int d = 0; d < 5; ++d) m.Tags.Place(MakePlace(d, 10));
  for (int frame = 0; frame < 20; ++frame) m.Tags.ShowFrame();
  m.Tags.End();
  return m;
}

TEST(TreeLimits, WildTreePlaysAThousandTicksWithABoundedTree) {
  const int before = g_numLiveDisplayObjects;
  int most = 0, deepest = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    PlayedMovie movie(WildTree());
    for (int tick = 0; tick < 1000; ++tick) {
      movie.Tick();
      most = std::max(most, g_numLiveDisplayObjects - before);
      if (tick % 100 == 0) deepest = std::max(deepest, SpriteDepth(movie.Root()));
    }
    EXPECT_GT(most, 1000) << "the tree grows wide and deep";
    EXPECT_LE(most, kMaxLiveDisplayObjects);
    EXPECT_LE(deepest, kMaxSpriteNesting);
  }
  EXPECT_EQ(g_numLiveDisplayObjects, before);
  std::printf("wild tree: at most %d nodes, %d deep, 1000 ticks in %.3f s\n", most, deepest,
              SecondsSince(start));
}

// A million tags in 30 frames of about 33,000 RemoveObject2 tags each.
TEST(TimelineSpeed, MillionTagsPlayThirtyFramesQuickly) {
  MovieWriter m;
  const int kPerFrame = 33334;
  for (int frame = 0; frame < 30; ++frame) {
    for (int i = 0; i < kPerFrame - 1; ++i) m.Tags.Remove(1);
    m.Tags.ShowFrame();
  }
  m.Tags.End();
  PlayedMovie movie(m);
  ASSERT_EQ(movie.Root().NumTags, 30 * kPerFrame + 1);
  const auto start = std::chrono::steady_clock::now();
  movie.Tick(30);
  const double seconds = SecondsSince(start);
  EXPECT_EQ(movie.Root().TagIndex, 30 * kPerFrame);
  EXPECT_LT(seconds, 1.0);
  std::printf("a million tags: 30 frames in %.3f s\n", seconds);
}

TEST(TimelineSpeed, HundredThousandUndefinedPlacementsPlayThirtyFramesQuickly) {
  MovieWriter m;
  m.Tags.Shape(*Square(1));
  for (int frame = 0; frame < 30; ++frame) {
    for (int i = 0; i < 3334; ++i) m.Tags.Place(MakePlace(i, 999));
    m.Tags.ShowFrame();
  }
  m.Tags.End();
  PlayedMovie movie(m);
  const auto start = std::chrono::steady_clock::now();
  movie.Tick(30);
  const double seconds = SecondsSince(start);
  EXPECT_EQ(Stage(movie.Root()), "");
  EXPECT_LT(seconds, 1.0);
  std::printf("100,000 undefined placements: 30 frames in %.3f s\n", seconds);
}

}  // namespace
