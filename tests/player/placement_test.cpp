// PlaceObject2 and RemoveObject2 at play time, sprite instances and
// character lookup.
#include <gtest/gtest.h>

#include <cstring>

#include "movie_helpers.h"
#include "swf/bitmaps.h"

namespace {

// A fixture that loads a movie of shapes 1 and 2, a sprite 10 and a bitmap
// 7, followed by the tags a test adds, and plays its first frame.
class Placement : public testing::Test {
 protected:
  MovieWriter m;
  std::unique_ptr<PlayedMovie> movie;

  void SetUp() override {
    TagListWriter sprite;
    sprite.Place(MakePlace(1, 1)).ShowFrame().End();
    m.Tags.Shape(*Square(1)).Shape(*Square(2)).Sprite(10, sprite);
    m.Tags.Tag(21, WriteDefineBitsJPEG2(7, Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
  }
  void Play(int ticks = 1) {
    m.Tags.ShowFrame().End();
    movie = std::make_unique<PlayedMovie>(m);
    movie->Tick(ticks);
  }
  stDisplayObject& Root() { return movie->Root(); }
  const stDisplayObject& Child(int slot) {
    EXPECT_NE(Root().Children[slot], nullptr);
    return *Root().Children[slot];
  }
};

TEST_F(Placement, CharacterOnlyPlacesWithTheIdentities) {
  m.Tags.Place(MakePlace(3, 1));
  Play();
  const stDisplayObject& c = Child(0);
  EXPECT_EQ(c.Depth, 3);
  EXPECT_EQ(c.CharacterID, 1);
  const stMatrix44 identity;
  EXPECT_EQ(0, std::memcmp(&c.Matrix, &identity, sizeof identity));
  EXPECT_EQ(c.ColorTransform.HasMultTerms, 0);
  EXPECT_EQ(c.ColorTransform.HasAddTerms, 0);
  EXPECT_EQ(c.ColorTransform.RedMultTerm, 1.0f);
  EXPECT_EQ(c.ColorTransform.AlphaAddTerm, 0);
}

TEST_F(Placement, TranslationIsConvertedFromTwipsToPixels) {
  m.Tags.Place(MakePlace(1, 1, MakeTranslate(200, -40)));
  Play();
  EXPECT_EQ(Child(0).Matrix._41, 10.0f);
  EXPECT_EQ(Child(0).Matrix._42, -2.0f);
  EXPECT_EQ(Child(0).Matrix._11, 1.0f);
}

TEST_F(Placement, ScaleAndRotateTermsTakeTheirPlaces) {
  m.Tags.Place(MakePlace(1, 1, MakeMatrix(2.0f, 0.5f, 0.25f, -1.5f, 20, 40)));
  Play();
  const stMatrix44& x = Child(0).Matrix;
  EXPECT_EQ(x._11, 2.0f);
  EXPECT_EQ(x._22, 0.5f);
  EXPECT_EQ(x._12, 0.25f);
  EXPECT_EQ(x._21, -1.5f);
  EXPECT_EQ(x._41, 1.0f);
  EXPECT_EQ(x._42, 2.0f);
  EXPECT_EQ(x._33, 1.0f);
  EXPECT_EQ(x._44, 1.0f);
}

TEST_F(Placement, ColourTransformIsTheRecordsOwn) {
  stPlaceObject2 p = MakePlace(1, 1);
  p.PlaceFlagHasColorTransform = 1;
  p.ColorTransform = MakeCXForm(128, 256, 64, 256, -10, 20, 0, 5);
  m.Tags.Place(p);
  Play();
  const stCXForm& cx = Child(0).ColorTransform;
  EXPECT_EQ(cx.RedMultTerm, 0.5f);
  EXPECT_EQ(cx.BlueMultTerm, 0.25f);
  EXPECT_EQ(cx.RedAddTerm, -10);
  EXPECT_EQ(cx.GreenAddTerm, 20);
  EXPECT_EQ(cx.AlphaAddTerm, 5);
  EXPECT_EQ(cx.HasMultTerms, 1);
  EXPECT_EQ(cx.HasAddTerms, 1);
}

TEST_F(Placement, MoveWithMatrixButNoScaleReplacesTheMatrix) {
  m.Tags.Place(MakePlace(1, 1, MakeMatrix(3.0f, 3.0f, 0.5f, 0.5f, 0, 0))).ShowFrame();
  m.Tags.Place(MakeMove(1, MakeTranslate(100, 60)));
  Play(2);
  const stMatrix44& x = Child(0).Matrix;
  EXPECT_EQ(x._11, 1.0f) << "the old scale is dropped, not combined";
  EXPECT_EQ(x._22, 1.0f);
  EXPECT_EQ(x._12, 0.0f);
  EXPECT_EQ(x._21, 0.0f);
  EXPECT_EQ(x._41, 5.0f);
  EXPECT_EQ(x._42, 3.0f);
}

TEST_F(Placement, MoveWithoutMatrixOrColourChangesNothing) {
  stPlaceObject2 move;
  move.Depth = 1;
  move.PlaceFlagMove = 1;
  m.Tags.Place(MakePlace(1, 1, MakeTranslate(40, 40))).ShowFrame().Place(move);
  Play(2);
  EXPECT_EQ(Child(0).Matrix._41, 2.0f);
  EXPECT_EQ(Child(0).ColorTransform.RedMultTerm, 1.0f);
}

TEST_F(Placement, MoveWithColourKeepsTheMatrix) {
  m.Tags.Place(MakePlace(1, 10, MakeTranslate(40, 40))).ShowFrame();
  m.Tags.Place(MakeMoveCX(1, MakeCXFormAdd(1, 2, 3, 4)));
  Play(2);
  EXPECT_EQ(Child(0).Matrix._41, 2.0f);
  EXPECT_EQ(Child(0).ColorTransform.BlueAddTerm, 3);
  EXPECT_EQ(Child(0).ColorTransform.HasAddTerms, 1);
}

TEST_F(Placement, TwoChildrenAtOneDepthAreMovedAndRemovedTogether) {
  m.Tags.Place(MakePlace(5, 1)).Place(MakePlace(5, 10)).Place(MakePlace(6, 2)).ShowFrame();
  m.Tags.Place(MakeMove(5, MakeTranslate(20, 20))).ShowFrame();
  m.Tags.Remove(5);
  Play();
  EXPECT_EQ(Stage(Root()), "1 10(1) 2") << "two children at depth 5, in slot order";

  movie->Tick();
  EXPECT_EQ(Child(0).Matrix._41, 1.0f);
  EXPECT_EQ(Child(1).Matrix._41, 1.0f);
  EXPECT_EQ(Child(2).Matrix._41, 0.0f) << "depth 6 keeps its matrix";

  movie->Tick();
  EXPECT_EQ(Stage(Root()), "2");
  EXPECT_EQ(Root().Children[2]->CharacterID, 2) << "the remaining child keeps its slot";
}

TEST_F(Placement, NewChildTakesTheFirstEmptySlotWhateverItsDepth) {
  m.Tags.Place(MakePlace(9, 1)).Place(MakePlace(3, 2)).ShowFrame();
  m.Tags.Remove(9).ShowFrame();
  m.Tags.Place(MakePlace(1, 10));
  Play(3);
  EXPECT_EQ(Stage(Root()), "10(1) 2");
  EXPECT_EQ(Child(0).Depth, 1);
}

TEST_F(Placement, RemovingAnEmptyDepthRemovesNothing) {
  m.Tags.Place(MakePlace(1, 1)).Remove(2);
  Play();
  EXPECT_EQ(Stage(Root()), "1");
}

struct NothingPlacedCase {
  const char* name;
  int characterId;
  bool move;
};

class PlacesNothing : public Placement, public testing::WithParamInterface<NothingPlacedCase> {};

TEST_P(PlacesNothing, AddsNoChild) {
  stPlaceObject2 p = MakePlace(1, GetParam().characterId);
  p.PlaceFlagMove = GetParam().move;
  m.Tags.Place(p);
  Play();
  EXPECT_EQ(Stage(Root()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacesNothing,
    testing::Values(NothingPlacedCase{"UndefinedId", 99, false},
                    NothingPlacedCase{"BitmapId", 7, false},
                    NothingPlacedCase{"CharacterWithMoveFlag", 1, true}),
    [](const testing::TestParamInfo<NothingPlacedCase>& info) { return info.param.name; });

TEST_F(Placement, NothingIsAddedToANodeWithAllSlotsTaken) {
  for (int depth = 0; depth < kMaxChildren; ++depth) m.Tags.Place(MakePlace(depth, 1 + depth % 2));
  m.Tags.ShowFrame().Place(MakePlace(600, 10)).Place(MakePlace(601, 1));
  Play(2);
  EXPECT_EQ(CountChildren(Root()), kMaxChildren);
  for (const stDisplayObject* child : Root().Children) {
    ASSERT_NE(child, nullptr);
    EXPECT_LT(child->Depth, kMaxChildren);
  }
}

TEST_F(Placement, ASlotFreedInAFullNodeTakesTheNextPlacement) {
  for (int depth = 0; depth < kMaxChildren; ++depth) m.Tags.Place(MakePlace(depth, 1));
  m.Tags.ShowFrame().Remove(250).Place(MakePlace(700, 10));
  Play(2);
  EXPECT_EQ(CountChildren(Root()), kMaxChildren);
  EXPECT_EQ(Child(250).Depth, 700);
  EXPECT_EQ(Child(250).CharacterID, 10);
}

TEST_F(Placement, SpriteInstanceCarriesItsPlacement) {
  stPlaceObject2 p = MakePlace(4, 10, MakeTranslate(60, 80));
  p.PlaceFlagHasColorTransform = 1;
  p.ColorTransform = MakeCXFormAdd(0, 0, 0, -20);
  m.Tags.Place(p);
  Play();
  const stDisplayObject& s = Child(0);
  EXPECT_EQ(s.IsShape, 0);
  EXPECT_EQ(s.CharacterID, 10);
  EXPECT_EQ(s.Depth, 4);
  EXPECT_EQ(s.Matrix._41, 3.0f);
  EXPECT_EQ(s.Matrix._42, 4.0f);
  EXPECT_EQ(s.ColorTransform.AlphaAddTerm, -20);
  EXPECT_EQ(s.Visible, 1);
  EXPECT_EQ(Stage(s), "1");
}

// Character lookup over a hand-built list with two definitions of id 5.
class FindCharacterTest : public testing::Test {
 protected:
  stSWFHeader movie;
  stTagNode* Add(int code, stSWFBase* record) {
    stTagNode* n = AppendTagNode(&movie.Tags);
    n->TagCode = code;
    n->Record = record;
    return n;
  }
};

TEST_F(FindCharacterTest, ReturnsTheFirstDefinitionWithTheId) {
  auto* shape = new stDefineShape;
  shape->CharacterID = 5;
  auto* sprite = new stDefineSprite;
  sprite->CharacterID = 5;
  auto* bitmap = new stDefineBitsJPEG3;
  bitmap->CharacterID = 8;
  auto* place = new stPlaceObject2;
  place->CharacterID = 8;
  Add(26, place);
  stTagNode* bitmapNode = Add(35, bitmap);
  stTagNode* shapeNode = Add(2, shape);
  Add(39, sprite);
  Add(1, nullptr);

  CharacterIndex index;
  index.Build(movie.Tags);
  const CharacterIndex* ways[] = {nullptr, &index};
  for (const CharacterIndex* used : ways) {
    g_pCharacterIndex = used;
    const char* how = used ? "with the index" : "by walking";
    EXPECT_EQ(FindCharacter(movie.Tags, 5), shapeNode) << how;
    EXPECT_EQ(FindCharacter(movie.Tags, 8), bitmapNode) << how << ": placements define nothing";
    EXPECT_EQ(FindCharacter(movie.Tags, 6), nullptr) << how;
    EXPECT_EQ(FindCharacter(movie.Tags, -1), nullptr) << how;
  }
  g_pCharacterIndex = nullptr;
}

TEST_F(FindCharacterTest, SpriteIdsAreFoundLikeShapeIds) {
  auto* sprite = new stDefineSprite;
  sprite->CharacterID = 300;
  stTagNode* node = Add(39, sprite);
  EXPECT_EQ(FindCharacter(movie.Tags, 300), node);
}

TEST(PlayerIndex, LoadIndexesTheTopLevelList) {
  MovieWriter m;
  m.Tags.Shape(*Square(3)).Shape(*Square(3)).ShowFrame().End();
  PlayedMovie movie(m);
  EXPECT_EQ(g_pCharacterIndex, &movie.player.characters);
  EXPECT_TRUE(movie.player.characters.Covers(movie.player.movie->Tags));
  EXPECT_EQ(FindCharacter(movie.player.movie->Tags, 3), movie.player.movie->Tags);
}

}  // namespace
