// The timeline: frames, the root's restart, sprites that play once, Seek,
// and the live-node count.
#include <gtest/gtest.h>

#include <string>

#include "movie_helpers.h"
#include "platform/services.h"

namespace {

// Shapes 1, 2 and 3, then three frames: shape 1 at depth 1; shape 2 at
// depth 2; depth 1 removed and shape 3 placed at depth 3 (it takes the slot
// that shape 1 left, so it comes first on stage).
MovieWriter ThreeFrameMovie() {
  MovieWriter m;
  // The three definitions take positions 0 to 2. MakePlace takes the depth first and then the
  // character id.
  m.Tags.Shape(*Square(1)).Shape(*Square(2)).Shape(*Square(3));
  m.Tags.Place(MakePlace(1, 1)).ShowFrame();                 // positions 3, 4
  m.Tags.Place(MakePlace(2, 2)).ShowFrame();                 // 5, 6
  m.Tags.Remove(1).Place(MakePlace(3, 3)).ShowFrame().End();  // 7, 8, 9, 10
  return m;
}

struct TickExpectation {
  const char* stage;
  int tagIndex;
};

TEST(Timeline, ThreeFrameRootShowsEachFrameThenAnUnchangedTickThenRestarts) {
  PlayedMovie movie(ThreeFrameMovie());
  ASSERT_EQ(movie.Root().NumTags, 11);
  // Tick 1 applies tags 0 to 4 and stops behind the ShowFrame at 4, giving 5. Tick 4 reads just
  // End at 10, so the index moves to 11 and the stage does not change. Tick 5 begins again at tag
  // 0 without the old children.
  const TickExpectation ticks[] = {
      {"1", 5}, {"1 2", 7}, {"3 2", 10}, {"3 2", 11}, {"1", 5}, {"1 2", 7},
  };
  int n = 0;
  for (const TickExpectation& t : ticks) {
    movie.Tick();
    ++n;
    EXPECT_EQ(Stage(movie.Root()), t.stage) << "after tick " << n;
    EXPECT_EQ(movie.Root().TagIndex, t.tagIndex) << "after tick " << n;
  }
}

TEST(Timeline, TheTickThatReachesEndKeepsTheSameChildren) {
  PlayedMovie movie(ThreeFrameMovie());
  movie.Tick(3);
  // Comparing the pointer rather than the id shows that the child is the same object and was not
  // made again.
  const stDisplayObject* first = movie.Root().Children[0];
  movie.Tick();
  EXPECT_EQ(movie.Root().Children[0], first);
}

// The positions of the frame-ending tags decide the frames: ShowFrame at 1,
// 3 and 5, End at 6.
TEST(Timeline, FrameBoundariesAtTheirPositions) {
  MovieWriter m;
  m.Tags.Remove(9).ShowFrame().Remove(9).ShowFrame().Remove(9).ShowFrame().End();
  PlayedMovie movie(m);
  // The fourth tick takes End at 6 and stops at 7; the fifth has restarted and stops behind the
  // first ShowFrame.
  const int expected[] = {2, 4, 6, 7, 2};
  for (int index : expected) {
    movie.Tick();
    EXPECT_EQ(movie.Root().TagIndex, index);
  }
}

// Sprite 10 of two frames (shape 1, then shape 2 as well) placed in the first
// frame of a ten-frame root.
MovieWriter SpriteInTenFrameRoot() {
  MovieWriter m;
  TagListWriter sprite;
  sprite.Place(MakePlace(1, 1)).ShowFrame().Place(MakePlace(2, 2)).ShowFrame().End();
  m.Tags.Shape(*Square(1)).Shape(*Square(2)).Sprite(10, sprite);
  m.Tags.Place(MakePlace(1, 10));
  for (int frame = 0; frame < 10; ++frame) m.Tags.ShowFrame();
  m.Tags.End();
  return m;
}

TEST(Timeline, SpriteShowsItsFirstFrameWhenPlacedThenHoldsItsLastUntilTheRootRestarts) {
  PlayedMovie movie(SpriteInTenFrameRoot());
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "10(1)") << "the sprite is stepped once when it is placed";
  const stDisplayObject* sprite = movie.Root().Children[0];
  // The root shows its ten frames in ticks 1 to 10 and reads End in tick 11, so its restart comes
  // with tick 12.
  for (int tick = 2; tick <= 11; ++tick) {
    movie.Tick();
    EXPECT_EQ(Stage(movie.Root()), "10(1 2)") << "after tick " << tick;
    EXPECT_EQ(movie.Root().Children[0], sprite) << "the sprite never restarts on its own";
  }
  EXPECT_EQ(sprite->TagIndex, sprite->NumTags);
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "10(1)") << "the root's restart makes the sprite anew";
}

// Removing a child leaves a hole in the slots; the children after it still
// play.
TEST(Timeline, ChildBehindAnEmptiedSlotKeepsPlaying) {
  MovieWriter m;
  TagListWriter sprite;
  sprite.Place(MakePlace(1, 1)).ShowFrame().Place(MakePlace(2, 2)).ShowFrame();
  sprite.Place(MakePlace(3, 1)).ShowFrame().End();
  m.Tags.Shape(*Square(1)).Shape(*Square(2)).Sprite(10, sprite);
  m.Tags.Place(MakePlace(1, 1)).Place(MakePlace(2, 2)).Place(MakePlace(3, 10)).ShowFrame();
  // Removing depths 2 and 3 frees slots 1 and 2, and the new sprite takes slot 1. The next frame
  // empties slot 0, so stepping the children has to get past a hole before it reaches the sprite,
  // which then goes on to its second and third frames.
  m.Tags.Remove(2).Remove(3).Place(MakePlace(3, 10)).ShowFrame();
  m.Tags.Remove(1).ShowFrame().ShowFrame().End();
  PlayedMovie movie(m);
  movie.Tick(2);
  EXPECT_EQ(Stage(movie.Root()), "1 10(1)");
  EXPECT_EQ(movie.Root().Children[1]->CharacterID, 10);
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "10(1 2)");
  EXPECT_EQ(movie.Root().Children[1]->CharacterID, 10) << "the sprite keeps its slot";
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "10(1 2 1)");
}

TEST(Timeline, EmptyTagListPlaysNothing) {
  MovieWriter m;  // no tags at all
  PlayedMovie movie(m);
  EXPECT_EQ(movie.Root().NumTags, 0);
  movie.Tick(3);
  EXPECT_EQ(movie.Root().TagIndex, 0);
  EXPECT_EQ(Stage(movie.Root()), "");
}

// A list that ends without End or ShowFrame: its last tags are applied once;
// the end of the list ends the frame.
TEST(Timeline, SpriteListWithoutEndAppliesItsTagsOnce) {
  MovieWriter m;
  TagListWriter sprite;
  sprite.Place(MakePlace(1, 1));  // no ShowFrame, no End
  m.Tags.Shape(*Square(1)).Sprite(10, sprite).Place(MakePlace(1, 10));
  // Four ShowFrames cover the four ticks, so the root does not restart during the loop. A restart
  // would make the sprite anew and hide whether it applied its tag twice.
  m.Tags.ShowFrame().ShowFrame().ShowFrame().ShowFrame().End();
  PlayedMovie movie(m);
  for (int tick = 1; tick <= 4; ++tick) {
    movie.Tick();
    EXPECT_EQ(Stage(movie.Root()), "10(1)") << "after tick " << tick;
  }
}

TEST(Timeline, RootListWithoutEndRestartsAfterItsLastTag) {
  MovieWriter m;
  m.Tags.Shape(*Square(1)).Place(MakePlace(1, 1));
  PlayedMovie movie(m);
  movie.Tick();
  EXPECT_EQ(movie.Root().TagIndex, 2);
  for (int tick = 2; tick <= 4; ++tick) {
    movie.Tick();
    // Each later tick restarts the root and places shape 1 again. The stage shows one child, not a
    // growing list, because the restart drops the old one.
    EXPECT_EQ(Stage(movie.Root()), "1") << "after tick " << tick;
  }
}

struct SeekRange {
  const char* name;
  int start;
  // The marker works for start as well. The list's length is known only once the movie is loaded,
  // and -1 is itself a tested value, so another number has to stand for it.
  int end;  // -100 stands for NumTags + 1
};

class SeekOutOfRange : public testing::TestWithParam<SeekRange> {};

TEST_P(SeekOutOfRange, LeavesTheNodeUntouched) {
  PlayedMovie movie(ThreeFrameMovie());
  movie.Tick(2);
  stDisplayObject& root = movie.Root();
  const int end = GetParam().end == -100 ? root.NumTags + 1 : GetParam().end;
  const int start = GetParam().start == -100 ? root.NumTags + 1 : GetParam().start;
  // Loop is passed as 0 while the root has 1, and after two ticks the index is 7, so even a partly
  // applied Seek would show in the checks below.
  root.Seek(nullptr, start, end, 0);
  EXPECT_EQ(Stage(root), "1 2");
  EXPECT_EQ(root.TagIndex, 7);
  EXPECT_EQ(root.EndTag, root.NumTags);
  EXPECT_EQ(root.Loop, 1);
}

// One argument is bad in each case. NumTags itself is a valid end, so NumTags + 1 is the first
// value past the range.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SeekOutOfRange,
    testing::Values(SeekRange{"NegativeStart", -1, 5}, SeekRange{"StartPastTheList", -100, 5},
                    SeekRange{"NegativeEnd", 0, -1}, SeekRange{"EndPastTheList", 0, -100}),
    [](const testing::TestParamInfo<SeekRange>& info) { return info.param.name; });

TEST(Seek, DoesNothingWithoutAMovie) {
  PlayedMovie movie(ThreeFrameMovie());
  movie.Tick();
  stSWFHeader* loaded = g_pCurrentMovie;
  g_pCurrentMovie = nullptr;
  // The range is valid, so the missing movie is what stops the call. The pointer is put back
  // before the checks and before the movie is destroyed.
  movie.Root().Seek(nullptr, 0, movie.Root().NumTags, 1);
  g_pCurrentMovie = loaded;
  EXPECT_EQ(Stage(movie.Root()), "1");
  EXPECT_EQ(movie.Root().TagIndex, 5);
}

TEST(Seek, RestartsAndPlaysUpToTheStart) {
  PlayedMovie movie(ThreeFrameMovie());
  movie.Tick(3);
  stDisplayObject& root = movie.Root();
  // Position 7 lies just behind the second ShowFrame, so tags 0 to 6 are played to build the
  // stage.
  root.Seek(nullptr, 7, root.NumTags, 1);
  EXPECT_EQ(Stage(root), "1 2") << "children destroyed, then the first two frames played";
  EXPECT_EQ(root.TagIndex, 7);
  EXPECT_EQ(root.StartTag, 7);
  movie.Tick(2);  // frame 3, then End
  movie.Tick();   // the restart resumes at the start position
  // Shape 2 is placed before position 7, so its presence shows that a restart at the start tag
  // still has what the earlier frames built.
  EXPECT_EQ(Stage(root), "3 2");
}

TEST(Seek, WithoutLoopTheRootHoldsItsLastFrame) {
  PlayedMovie movie(ThreeFrameMovie());
  stDisplayObject& root = movie.Root();
  root.Seek(nullptr, 0, root.NumTags, 0);
  movie.Tick(10);
  EXPECT_EQ(Stage(root), "3 2");
  EXPECT_EQ(root.TagIndex, root.NumTags);
}

TEST(DisplayObject, ResetInitAndReleaseSetTheirFields) {
  stDisplayObject node;
  node.Reset();
  EXPECT_EQ(node.CharacterID, -1);
  EXPECT_EQ(node.Depth, -2);
  EXPECT_EQ(node.BitmapId, -1);
  EXPECT_EQ(node.Visible, 0);
  EXPECT_EQ(node.Tags, nullptr);
  EXPECT_EQ(node.Matrix._11, 1.0f);
  EXPECT_EQ(node.Matrix._41, 0.0f);
  EXPECT_EQ(node.ColorTransform.RedMultTerm, 1.0f);

  stTagNode end;
  // A list of one End tag: NumTags counts End too, and EndTag is one past it.
  end.TagCode = 0;
  stMatrix44 m;
  m._41 = 3.0f;
  stCXForm cx;
  cx.RedAddTerm = 7;
  cx.HasAddTerms = 1;
  cx.Nbits = 9;
  const int before = g_numDisplayObjects;
  node.Init(42, &end, m, 6, cx);
  EXPECT_EQ(g_numDisplayObjects, before + 1);
  EXPECT_EQ(node.CharacterID, 42);
  EXPECT_EQ(node.Depth, 6);
  EXPECT_EQ(node.Matrix._41, 3.0f);
  EXPECT_EQ(node.Visible, 1);
  EXPECT_EQ(node.IsShape, 0);
  EXPECT_EQ(node.NumTags, 1);
  EXPECT_EQ(node.EndTag, 1);
  EXPECT_EQ(node.StartTag, 0);
  EXPECT_EQ(node.Loop, 1);
  EXPECT_EQ(node.ColorTransform.RedAddTerm, 7);
  EXPECT_EQ(node.ColorTransform.HasAddTerms, 1);

  node.Release();
  EXPECT_EQ(g_numDisplayObjects, before);
  EXPECT_EQ(node.CharacterID, -2);
  EXPECT_EQ(node.Visible, 0);
  EXPECT_EQ(node.BitmapId, -1);
}

TEST(DisplayObject, InitWritesTheArrayMessageOnceTheCountReaches500) {
  std::string output;
  SetDebugOutputForTesting([&output](const char* text) { output += text; });
  const int saved = g_numDisplayObjects;
  stTagNode end;
  end.TagCode = 0;
  stDisplayObject a, b;
  // Starting two below the limit, the first Init reaches the limit minus one and stays quiet, and
  // the second reaches the limit and writes the message.
  g_numDisplayObjects = kDisplayObjectWarnCount - 2;

  a.Init(1, &end, stMatrix44::Identity(), 1, stCXForm{});
  EXPECT_EQ(output, "");
  b.Init(2, &end, stMatrix44::Identity(), 2, stCXForm{});
  EXPECT_EQ(output, "***ERROR Array max size 500\n");
  EXPECT_EQ(b.Visible, 1) << "the count limits nothing";

  SetDebugOutputForTesting({});
  g_numDisplayObjects = saved + 2;  // a and b count themselves out when destroyed
}

// Sprite 20 holds sprite 21, which holds sprite 22, which holds a shape.
TEST(DisplayObject, DestroyingNestedSpritesLowersTheCountByTheNodesDestroyed) {
  MovieWriter m;
  TagListWriter s22, s21, s20;
  s22.Place(MakePlace(1, 1)).ShowFrame().End();
  s21.Place(MakePlace(1, 22)).ShowFrame().End();
  s20.Place(MakePlace(1, 21)).ShowFrame().End();
  m.Tags.Shape(*Square(1)).Sprite(22, s22).Sprite(21, s21).Sprite(20, s20);
  m.Tags.Place(MakePlace(1, 20)).ShowFrame().Remove(1).ShowFrame().End();
  PlayedMovie movie(m);

  const int counted = g_numDisplayObjects;
  const int live = g_numLiveDisplayObjects;
  // Placing a sprite steps it once, so a single tick builds all four levels.
  movie.Tick();
  ASSERT_EQ(Stage(movie.Root()), "20(21(22(1)))");
  EXPECT_EQ(g_numDisplayObjects, counted + 3) << "Init counts the three sprite instances";
  // The shape at the bottom is live too but is not counted by Init, hence four here against three
  // above.
  EXPECT_EQ(g_numLiveDisplayObjects, live + 4);

  const int beforeRemoval = g_numDisplayObjects;
  movie.Tick();
  EXPECT_EQ(Stage(movie.Root()), "");
  EXPECT_EQ(g_numDisplayObjects, beforeRemoval - 4) << "Release counts out every node destroyed";
  EXPECT_EQ(g_numLiveDisplayObjects, live);
}

}  // namespace
