// The player object: Load and Clear, and what Load tells its caller.
#include <gtest/gtest.h>

#include "movie_helpers.h"

namespace {

MovieWriter OneShapeMovie() {
  MovieWriter m;
  m.Tags.Shape(*Square(1)).Place(MakePlace(1, 1)).ShowFrame().End();
  return m;
}

TEST(PlayerLoad, LoadsTheMovieAndMakesTheRootPlayIt) {
  TempFile file(OneShapeMovie().Finish());
  stSWFPlayer player;
  EXPECT_TRUE(player.Load(nullptr, file.Path().c_str()));
  ASSERT_NE(player.movie, nullptr);
  EXPECT_EQ(player.lastReadResult, 0);
  EXPECT_EQ(g_pCurrentMovie, player.movie);
  const stDisplayObject& root = player.root;
  EXPECT_EQ(root.CharacterID, 0);
  EXPECT_EQ(root.Depth, -1);
  EXPECT_EQ(root.Tags, player.movie->Tags);
  EXPECT_EQ(root.NumTags, 4);
  EXPECT_EQ(root.EndTag, 4);
  EXPECT_EQ(root.Visible, 1);
  EXPECT_EQ(root.Loop, 1);
  EXPECT_EQ(root.Matrix._11, 1.0f);
  EXPECT_EQ(root.ColorTransform.HasMultTerms, 0);
  player.root.Tick(nullptr);
  EXPECT_EQ(Stage(player.root), "1");
}

TEST(PlayerLoad, CompressedMovieLoadsAlike) {
  TempFile file(OneShapeMovie().Finish(true));
  stSWFPlayer player;
  player.Load(nullptr, file.Path().c_str());
  player.root.Tick(nullptr);
  EXPECT_EQ(Stage(player.root), "1");
}

struct BadFileCase {
  const char* name;
  bool exists;
  int expected;
};

class PlayerLoadFailure : public testing::TestWithParam<BadFileCase> {};

TEST_P(PlayerLoadFailure, StillReturnsTrueWithAnEmptyMovieAndKeepsTheReason) {
  TempFile file(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  const std::string path = GetParam().exists ? file.Path() : file.Path() + ".missing";
  stSWFPlayer player;
  EXPECT_TRUE(player.Load(nullptr, path.c_str()));
  EXPECT_EQ(player.lastReadResult, GetParam().expected);
  ASSERT_NE(player.movie, nullptr);
  EXPECT_EQ(player.movie->Tags, nullptr);
  EXPECT_EQ(player.root.NumTags, 0);
  player.root.Tick(nullptr);
  EXPECT_EQ(Stage(player.root), "");
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerLoadFailure,
                         testing::Values(BadFileCase{"NotAnSwf", true, 1},
                                         BadFileCase{"CannotOpen", false, 2}),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                           return info.param.name;
                         });

TEST(PlayerLoad, MissingFileKeepsErrno) {
  stSWFPlayer player;
  player.Load(nullptr, "/nonexistent-dir/none.swf");
  EXPECT_EQ(player.lastReadResult, 2);
  EXPECT_EQ(player.lastReadErrno, ENOENT);
}

TEST(PlayerLoad, ClearReleasesTheTreeAndTheMovie) {
  TempFile file(OneShapeMovie().Finish());
  const int live = g_numLiveDisplayObjects;
  stSWFPlayer player;
  player.Load(nullptr, file.Path().c_str());
  player.root.Tick(nullptr);
  ASSERT_EQ(g_numLiveDisplayObjects, live + 2);
  EXPECT_TRUE(player.Clear());
  EXPECT_EQ(player.movie, nullptr);
  EXPECT_EQ(g_pCurrentMovie, nullptr);
  EXPECT_EQ(g_pCharacterIndex, nullptr);
  EXPECT_EQ(player.root.CharacterID, -2);
  EXPECT_EQ(player.root.Visible, 0);
  EXPECT_EQ(CountChildren(player.root), 0);
  EXPECT_EQ(g_numLiveDisplayObjects, live + 1);
  EXPECT_TRUE(player.Clear()) << "a second Clear finds nothing to free";
}

TEST(PlayerLoad, LoadingAgainDropsTheFirstMovieAndItsTree) {
  MovieWriter second;
  TagListWriter sprite;
  sprite.Place(MakePlace(1, 4)).ShowFrame().End();
  second.Tags.Shape(*Square(4)).Sprite(8, sprite).Place(MakePlace(2, 8)).ShowFrame().End();
  TempFile first(OneShapeMovie().Finish()), other(second.Finish());
  const int live = g_numLiveDisplayObjects;
  stSWFPlayer player;
  player.Load(nullptr, first.Path().c_str());
  player.root.Tick(nullptr);
  player.Load(nullptr, other.Path().c_str());
  EXPECT_EQ(Stage(player.root), "");
  EXPECT_EQ(g_numLiveDisplayObjects, live + 1);
  player.root.Tick(nullptr);
  EXPECT_EQ(Stage(player.root), "8(4)");
}

TEST(PlayerLoad, TheGlobalPlayerStartsEmpty) {
  EXPECT_EQ(g_player.movie, nullptr);
  EXPECT_EQ(g_player.root.CharacterID, -1);
  EXPECT_EQ(g_player.root.Depth, -2);
}

}  // namespace
