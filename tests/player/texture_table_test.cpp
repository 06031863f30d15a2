/*
 * Checks how a list of bitmap tags becomes a table of textures. Each test builds its tag list by
 * hand, has BuildTextureTable upload it to a small offscreen device, and looks at the result
 * through FindTexture, the table's slots or the texels of a locked texture. The table is global
 * state, so the fixture empties it after each test, and a test that builds twice clears it in
 * between.
 */
#include "player/texture_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/d3d8.h"
#include "platform/services.h"
#include "swf/bitmaps.h"

namespace {

// A hand-made list of DefineBitsJPEG2 records with chosen pixels.
struct BitmapList {
  stTagNode* head = nullptr;
  ~BitmapList() { FreeTagList(head); }
  void Add(int id, int w, int h, std::vector<uint32_t> pixels) {
    stTagNode* n = AppendTagNode(&head);
    n->TagCode = 21;
    auto* r = new stDefineBitsJPEG2;
    r->CharacterID = static_cast<uint16_t>(id);
    r->Width = w;
    r->Height = h;
    // An empty vector allocates nothing, which is how tests make a bitmap that has no pixels.
    if (!pixels.empty()) {
      r->Pixels = new uint32_t[pixels.size()];
      std::copy(pixels.begin(), pixels.end(), r->Pixels);
    }
    n->Record = r;
  }
};

uint32_t Texel(IDirect3DTexture8* t, int x, int y) {
  D3DLOCKED_RECT locked{};
  t->LockRect(0, &locked, nullptr, 0);
  // Pitch counts bytes and may be more than four times the width, so the row is found on a byte
  // pointer before the cast to 32-bit texels.
  const uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                       static_cast<size_t>(y) * locked.Pitch)[x];
  t->UnlockRect(0);
  return v;
}

class TextureTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = CreateOffscreenDevice(16, 16);
    SetDebugOutputForTesting([this](const char* text) { debug_ += text; });
  }
  void TearDown() override {
    // The textures go before device_, which is released with the fixture. The output handler
    // captures this, so it has to be removed before the fixture is gone.
    ClearTextureTable();
    SetDebugOutputForTesting({});
  }
  RefPtr<IDirect3DDevice8> device_;
  std::string debug_;
};

TEST_F(TextureTableTest, NoBitmapsNoTextures) {
  EXPECT_TRUE(BuildTextureTable(device_.get(), nullptr));
  EXPECT_EQ(g_numTextures, 0);
  EXPECT_EQ(FindTexture(0), nullptr);
  EXPECT_EQ(FindTexture(-1), nullptr);
}

TEST_F(TextureTableTest, PixelsAreRotatedIntoTexelsRowByRowThroughThePitch) {
  BitmapList list;
  // 0x01020304 is the fourth pixel of a bitmap three pixels wide, so it becomes the first texel of
  // row 1.
  list.Add(5, 3, 2, {0x11223344, 0x102030FF, 0xAABBCC00, 0x01020304, 0x05060708, 0xFFFFFFFF});
  ASSERT_TRUE(BuildTextureTable(device_.get(), list.head));
  IDirect3DTexture8* t = FindTexture(5);
  ASSERT_NE(t, nullptr);
  D3DSURFACE_DESC desc{};
  t->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(Texel(t, 0, 0), 0x44112233u) << "RRGGBBAA becomes AARRGGBB";
  EXPECT_EQ(Texel(t, 1, 0), 0xFF102030u) << "an opaque pixel stays opaque";
  EXPECT_EQ(Texel(t, 2, 0), 0x00AABBCCu);
  EXPECT_EQ(Texel(t, 0, 1), 0x04010203u) << "the second row starts at the pitch";
  EXPECT_EQ(Texel(t, 2, 1), 0xFFFFFFFFu);
}

TEST_F(TextureTableTest, DuplicateIdsTakeTwoSlotsAndLookupsFindTheFirst) {
  BitmapList list;
  list.Add(7, 1, 1, {0x000000FF});
  list.Add(7, 1, 1, {0xFFFFFFFF});
  BuildTextureTable(device_.get(), list.head);
  EXPECT_EQ(g_numTextures, 2);
  // The second bitmap's pixel would read back as 0xFFFFFFFF, so this value shows that the first
  // slot answered.
  EXPECT_EQ(Texel(FindTexture(7), 0, 0), 0xFF000000u);
}

TEST_F(TextureTableTest, BitmapWithoutPixelsGetsASlotButNoTexture) {
  BitmapList list;
  list.Add(3, 0, 0, {});
  list.Add(4, 1, 1, {0x000000FF});
  BuildTextureTable(device_.get(), list.head);
  EXPECT_EQ(g_numTextures, 2);
  EXPECT_EQ(FindTexture(3), nullptr);
  EXPECT_NE(FindTexture(4), nullptr);
}

TEST_F(TextureTableTest, TwoHundredBitmapsMake199TexturesAndOneMessage) {
  BitmapList list;
  // Ids 0 to 198 fill the table and id 199 is refused. The exact match of debug_ also shows that
  // the message came once.
  for (int i = 0; i < 200; ++i) list.Add(i, 1, 1, {0x000000FF});
  EXPECT_FALSE(BuildTextureTable(device_.get(), list.head));
  EXPECT_EQ(g_numTextures, 199);
  EXPECT_NE(FindTexture(198), nullptr);
  EXPECT_EQ(FindTexture(199), nullptr);
  EXPECT_EQ(debug_, "***ERROR Array max size 500\n");
}

TEST_F(TextureTableTest, ClearingEmptiesTheTableSoTheNextMovieStartsAtSlotZero) {
  BitmapList first;
  first.Add(1, 1, 1, {0x000000FF});
  first.Add(2, 1, 1, {0x000000FF});
  BuildTextureTable(device_.get(), first.head);
  ClearTextureTable();
  EXPECT_EQ(g_numTextures, 0);
  EXPECT_EQ(g_textures[0].CharacterID, -1);
  EXPECT_EQ(g_textures[1].Texture, nullptr);
  BitmapList second;
  second.Add(9, 1, 1, {0x000000FF});
  BuildTextureTable(device_.get(), second.head);
  EXPECT_EQ(g_textures[0].CharacterID, 9);
}

TEST_F(TextureTableTest, UploadedPixelsAreReleasedUnlessKept) {
  for (PixelsAfterUpload after : {PixelsAfterUpload::Release, PixelsAfterUpload::Keep}) {
    BitmapList list;
    list.Add(1, 2, 1, {0x11223344, 0x55667788});
    // A record with no pixels takes part in both modes, so the release also has to cope with
    // nothing to free.
    list.Add(2, 0, 0, {});
    BuildTextureTable(device_.get(), list.head, after);
    const auto& r = static_cast<const stDefineBitsJPEG2&>(*list.head->Record);
    EXPECT_EQ(r.Width, 2) << "the size stays for playback";
    EXPECT_EQ(r.Pixels == nullptr, after == PixelsAfterUpload::Release);
    EXPECT_EQ(Texel(FindTexture(1), 1, 0), 0x88556677u);
    ClearTextureTable();
  }
}

}  // namespace
