// What PlaceObject2 and RemoveObject2 do at play time, and sprite instances.
#include "base/trace.h"
#include "player/character_index.h"
#include "player/display_object.h"
#include "swf/records.h"

stTagNode* FindCharacter(stTagNode* head, int id) {
  if (g_pCharacterIndex != nullptr && g_pCharacterIndex->Covers(head)) {
    return g_pCharacterIndex->Find(id);
  }
  for (stTagNode* t = head; t != nullptr; t = t->Next) {
    if (DefinedCharacterId(*t) == id && id >= 0) return t;
  }
  return nullptr;
}

namespace {

// The placement matrix: scale and rotate terms when the record has them, the
// translation always, in pixels. It replaces a child's matrix; it is never
// combined with the old one.
stMatrix44 PlacementMatrix(const stPlaceObject2& p) {
  stMatrix44 m = stMatrix44::Identity();
  if (p.PlaceFlagHasMatrix) {
    if (p.Matrix.HasScale) {
      m._11 = p.Matrix.ScaleX;
      m._22 = p.Matrix.ScaleY;
    }
    if (p.Matrix.HasRotate) {
      m._12 = p.Matrix.RotateSkew0;
      m._21 = p.Matrix.RotateSkew1;
    }
    m._41 = static_cast<float>(p.Matrix.TranslateX) / 20.0f;
    m._42 = static_cast<float>(p.Matrix.TranslateY) / 20.0f;
  }
  return m;
}

stCXForm PlacementCXForm(const stPlaceObject2& p) {
  stCXForm l;
  if (p.PlaceFlagHasColorTransform) {
    const stCXForm identity;
    identity.Compose(l, p.ColorTransform);
  }
  return l;
}

}  // namespace

void stDisplayObject::PlaceObject(IDirect3DDevice8* device, const stPlaceObject2& p) {
  const stMatrix44 m = PlacementMatrix(p);
  const stCXForm l = PlacementCXForm(p);

  if (p.PlaceFlagHasCharacter && !p.PlaceFlagMove) {
    if (g_pCurrentMovie == nullptr) return;
    stTagNode* n = FindCharacter(g_pCurrentMovie->Tags, p.CharacterID);
    // Shapes and sprites become children; any other character places nothing.
    if (n == nullptr) return;
    switch (AsTagCode(n->TagCode)) {
      case TagCode::DefineShape:
      case TagCode::DefineSprite:
        ApplyTag(device, &m, n, p.Depth, &l);
        break;
      default:
        break;
    }
    return;
  }
  if (!p.PlaceFlagHasCharacter && p.PlaceFlagMove) {
    for (int slot = 0; slot < ChildSlotEnd; ++slot) {
      stDisplayObject* child = Children[slot];
      if (child == nullptr || child->Depth != p.Depth) continue;
      if (p.PlaceFlagHasMatrix) child->Matrix = m;
      if (p.PlaceFlagHasColorTransform) CopyCXForm(child->ColorTransform, l);
    }
  }
  // Both flags set (replace) or neither: nothing.
}

void stDisplayObject::RemoveObject(IDirect3DDevice8*, const stRemoveObject2& r) {
  for (int slot = 0; slot < ChildSlotEnd; ++slot) {
    stDisplayObject* child = Children[slot];
    if (child != nullptr && child->Depth == r.Depth) DestroyChild(slot);
  }
}

void stDisplayObject::AddSprite(IDirect3DDevice8* device, const stMatrix44& matrix,
                                const stDefineSprite& s, int depth, const stCXForm& cxform) {
  // A sprite placed inside an instance of itself, directly or through other
  // sprites, would place itself again at once and never stop: such a
  // placement places nothing.
  for (const stDisplayObject* node = this; node != nullptr; node = node->Parent) {
    if (node->Sprite == &s) {
      dprintf("\tAddSprite: sprite %d is not placed inside an instance of itself\n", s.CharacterID);
      return;
    }
  }
  if (NestLevel >= kMaxSpriteNesting) {
    dprintf("\tAddSprite: sprite %d not placed: sprites nest at most %d deep\n", s.CharacterID,
            kMaxSpriteNesting);
    g_playLimits.SpriteNesting = true;
    return;
  }
  if (g_numLiveDisplayObjects >= kMaxLiveDisplayObjects) {
    dprintf("\tAddSprite: sprite %d not placed: the display tree holds %d objects\n", s.CharacterID,
            g_numLiveDisplayObjects);
    g_playLimits.LiveObjects = true;
    return;
  }
  const int slot = FirstEmptySlot();
  if (slot < 0) return;

  auto* child = new stDisplayObject;
  child->Reset();
  AttachChild(slot, child);
  child->Sprite = &s;
  child->NestLevel = NestLevel + 1;
  child->Init(s.CharacterID, s.Tags, matrix, depth, cxform);
  child->Step(device);
}
