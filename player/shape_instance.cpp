// Shape instances: a placed DefineShape becomes one flat polygon in pixels,
// one point per style-change and edge record (curves end at their anchor),
// with texture coordinates under bitmap fills.
#include "base/trace.h"
#include "player/character_index.h"
#include "player/display_object.h"
#include "swf/bitmaps.h"
#include "swf/shape.h"

namespace {

// The bitmap fill that maps points to texture coordinates.
struct BitmapMapping {
  bool active = false;
  const stTagNode* bitmap = nullptr;  // the character the fill names
  float ox = 0.0f, oy = 0.0f;         // origin, pixels
  float sx = 0.0f, sy = 0.0f;         // the bitmap's size on the stage, pixels
};

void BitmapSize(const stTagNode* node, int& width, int& height) {
  const BitmapRecord* b = AsBitmapRecord(node);
  width = b ? b->Width : 0;
  height = b ? b->Height : 0;
}

// The fill style a style-change record selects, or none. Fill 1 wins over
// fill 0; indices count from 1 into the shape's own fill styles. An index
// beyond the shape's styles selects nothing.
const stFillStyle* SelectedFill(const stShapeRecordType1& r, const stFillStyleArray& fills) {
  int k = 0;
  if (r.StateFillStyle1) {
    k = r.Fill1Style;
  } else if (r.StateFillStyle0) {
    k = r.Fill0Style;
  }
  if (k < 1 || k > fills.FillStyleCount || fills.FillStyles == nullptr) return nullptr;
  return &fills.FillStyles[k - 1];
}

// A bitmap fill brings a new mapping into force. A fill whose BitmapId no
// character of the movie has counts as a fill without a bitmap: the mapping
// in force stays.
void SelectFill(const stFillStyle& fill, BitmapMapping& mapping) {
  if (fill.FillStyleType != 0x40 && fill.FillStyleType != 0x41) return;
  const stTagNode* b =
      g_pCurrentMovie != nullptr ? FindCharacter(g_pCurrentMovie->Tags, fill.BitmapId) : nullptr;
  if (b == nullptr) return;
  int width = 0, height = 0;
  BitmapSize(b, width, height);
  const stMatrix& bm = fill.BitmapMatrix;
  const float sx = bm.HasScale ? bm.ScaleX : 1.0f;
  const float sy = bm.HasScale ? bm.ScaleY : 1.0f;
  mapping.active = true;
  mapping.bitmap = b;
  mapping.ox = static_cast<float>(bm.TranslateX) / 20.0f;
  mapping.oy = static_cast<float>(bm.TranslateY) / 20.0f;
  mapping.sx = sx * static_cast<float>(width) / 20.0f;
  mapping.sy = sy * static_cast<float>(height) / 20.0f;
}

// A mapping of size 0 along an axis (a bitmap that did not decode, or a
// character that is no bitmap) gives coordinate 0 on that axis rather than
// an infinity.
float MapAxis(float value, float origin, float size) {
  return size != 0.0f ? (value - origin) / size : 0.0f;
}

}  // namespace

void stDisplayObject::AddShape(IDirect3DDevice8*, const stMatrix44& matrix,
                               const stDefineShape& shape, int depth, const stCXForm& cxform) {
  if (shape.Shapes.ShapeRecords == nullptr) return;

  stPoint2 points[kMaxShapePoints];
  stTexCoord uv[kMaxShapePoints];
  int count = 0;
  bool dropped = false;
  float penX = 0.0f, penY = 0.0f;
  BitmapMapping mapping;

  auto add = [&](float x, float y) {
    penX = x;
    penY = y;
    if (count >= kMaxShapePoints) {
      dropped = true;
      return;
    }
    points[count] = {x, y};
    // Points added before the first bitmap mapping get (0, 0).
    uv[count] = mapping.active ? stTexCoord{MapAxis(x, mapping.ox, mapping.sx),
                                            MapAxis(y, mapping.oy, mapping.sy)}
                               : stTexCoord{};
    ++count;
  };

  const stShapeRecordBase* r = shape.Shapes.ShapeRecords;
  for (; r != nullptr && !dropped; r = r->Next) {
    if (const auto* change = dynamic_cast<const stShapeRecordType1*>(r)) {
      float x = penX, y = penY;
      if (change->StateMoveTo) {
        x = static_cast<float>(change->MoveX) / 20.0f;
        y = static_cast<float>(change->MoveY) / 20.0f;
      }
      if (const stFillStyle* fill = SelectedFill(*change, shape.Shapes.FillStyles)) {
        SelectFill(*fill, mapping);
      }
      add(x, y);
    } else if (const auto* edge = dynamic_cast<const stShapeRecordType2*>(r)) {
      if (edge->EdgeFlag == 0) {
        add(penX + static_cast<float>(edge->ControlDeltaX + edge->AnchorDeltaX) / 20.0f,
            penY + static_cast<float>(edge->ControlDeltaY + edge->AnchorDeltaY) / 20.0f);
      } else if (edge->LineFlag) {
        add(penX + static_cast<float>(edge->GLineDeltaX) / 20.0f,
            penY + static_cast<float>(edge->GLineDeltaY) / 20.0f);
      } else if (edge->VLineFlag) {
        add(penX, penY + static_cast<float>(edge->VLineDeltaY) / 20.0f);
      } else {
        add(penX + static_cast<float>(edge->VLineDeltaX) / 20.0f, penY);
      }
    }
    // The end record adds nothing.
  }
  if (dropped) {
    // Past the points kept, the records can only change which bitmap the
    // instance shows: the last bitmap fill among them that names a bitmap
    // of the movie. That is the same for every placement of the shape, so
    // it is found once per shape and movie; a movie that places a huge
    // shape many times costs one walk of it, not one per placement.
    const auto lastBitmap = [&]() -> const stTagNode* {
      BitmapMapping tail;
      for (const stShapeRecordBase* t = r; t != nullptr; t = t->Next) {
        if (t->RecordType != 1) continue;
        const auto& change = static_cast<const stShapeRecordType1&>(*t);
        if (const stFillStyle* fill = SelectedFill(change, shape.Shapes.FillStyles)) {
          SelectFill(*fill, tail);
        }
      }
      return tail.active ? tail.bitmap : nullptr;
    };
    const stTagNode* bitmap = g_pCharacterIndex != nullptr && g_pCurrentMovie != nullptr &&
                                      g_pCharacterIndex->Covers(g_pCurrentMovie->Tags)
                                  ? g_pCharacterIndex->ShapeTail(&shape, lastBitmap)
                                  : lastBitmap();
    if (bitmap != nullptr) {
      mapping.active = true;
      mapping.bitmap = bitmap;
    }
    dprintf("\tAddShape: shape %d has more than %d points; the rest are dropped\n",
            shape.CharacterID, kMaxShapePoints);
  }

  if (count < 2) return;
  const int slot = FirstEmptySlot();
  if (slot < 0) return;
  if (g_numLiveDisplayObjects >= kMaxLiveDisplayObjects) {
    dprintf("\tAddShape: shape %d not placed: the display tree holds %d objects\n",
            shape.CharacterID, g_numLiveDisplayObjects);
    g_playLimits.LiveObjects = true;
    return;
  }

  auto* child = new stDisplayObject;
  child->Reset();
  for (int i = 0; i < count; ++i) {
    child->Points[i] = points[i];
    child->TexCoords[i] = uv[i];
  }
  child->NumPoints = count;
  if (mapping.active) {
    const BitmapRecord* bitmap = AsBitmapRecord(mapping.bitmap);
    child->BitmapId = bitmap ? bitmap->CharacterID : 0;
  }
  CopyCXForm(child->ColorTransform, cxform);
  child->Depth = depth;
  child->CharacterID = shape.CharacterID;
  child->Matrix = matrix;
  child->IsShape = 1;
  child->Visible = 1;
  child->NumTags = 0;
  child->NestLevel = NestLevel;
  AttachChild(slot, child);
}
