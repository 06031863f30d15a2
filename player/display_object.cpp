#include "player/display_object.h"

#include "base/trace.h"
#include "platform/services.h"
#include "player/character_index.h"
#include "swf/records.h"
#include "swf/shape.h"

int g_numDisplayObjects = 0;
int g_numLiveDisplayObjects = 0;
PlayLimits g_playLimits;
stSWFHeader* g_pCurrentMovie = nullptr;

namespace {

// The node cache: freed nodes linked through their first bytes. A plain
// pointer, so that nodes freed after other globals are gone still find it.
struct FreeNode {
  FreeNode* next;
};
FreeNode* g_freeNodes = nullptr;
int g_numFreeNodes = 0;

// Under AddressSanitizer every node goes back to the allocator, so that a
// use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCacheLimit = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kCacheLimit = 0;
#else
constexpr int kCacheLimit = kNodeCacheSize;
#endif
#else
constexpr int kCacheLimit = kNodeCacheSize;
#endif

}  // namespace

void* stDisplayObject::operator new(std::size_t size) {
  if (size == sizeof(stDisplayObject) && g_freeNodes != nullptr) {
    FreeNode* node = g_freeNodes;
    g_freeNodes = node->next;
    --g_numFreeNodes;
    return node;
  }
  return ::operator new(size);
}

void stDisplayObject::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (size == sizeof(stDisplayObject) && g_numFreeNodes < kCacheLimit) {
    auto* node = static_cast<FreeNode*>(p);
    node->next = g_freeNodes;
    g_freeNodes = node;
    ++g_numFreeNodes;
    return;
  }
  ::operator delete(p);
}

stDisplayObject::stDisplayObject() { ++g_numLiveDisplayObjects; }

stDisplayObject::~stDisplayObject() {
  Release();
  --g_numLiveDisplayObjects;
}

stDisplayObject& stDisplayObject::Reset() {
  CharacterID = -1;
  Matrix = stMatrix44::Identity();
  for (stDisplayObject*& child : Children) child = nullptr;
  NumChildren = 0;
  ChildSlotEnd = 0;
  Depth = -2;
  ColorTransform = stCXForm{};
  Visible = 0;
  Tags = nullptr;
  TagIndex = 0;
  BitmapId = -1;
  CursorNode = nullptr;
  CursorIndex = 0;
  CursorList = nullptr;
  return *this;
}

void stDisplayObject::Init(int characterId, stTagNode* tags, const stMatrix44& matrix, int depth,
                           const stCXForm& cxform) {
  CharacterID = characterId;
  Tags = tags;
  Matrix = matrix;
  Depth = depth;
  Visible = 1;
  NumPoints = 0;
  IsShape = 0;

  ++g_numDisplayObjects;
  if (g_numDisplayObjects >= kDisplayObjectWarnCount) OutputDebugStringA(kArrayMaxSizeMessage);

  NumTags = CountTags(tags);
  EndTag = NumTags;
  StartTag = 0;
  TagIndex = 0;
  Loop = 1;
  CursorNode = nullptr;
  CursorIndex = 0;
  CursorList = nullptr;

  CopyCXForm(ColorTransform, cxform);
}

void stDisplayObject::Release() {
  --g_numDisplayObjects;
  CharacterID = -2;
  Visible = 0;
  BitmapId = -1;
  DestroyChildren();
}

void stDisplayObject::DestroyChildren() {
  // Children nest at most kMaxSpriteNesting deep, so the destructors that
  // release whole subtrees recurse no deeper than that.
  for (int slot = 0; slot < ChildSlotEnd; ++slot) {
    stDisplayObject* child = Children[slot];
    Children[slot] = nullptr;
    delete child;
  }
  NumChildren = 0;
  ChildSlotEnd = 0;
}

int stDisplayObject::FirstEmptySlot() const {
  if (NumChildren >= kMaxChildren) return -1;
  // Slots below ChildSlotEnd are all taken unless some child was removed.
  if (NumChildren == ChildSlotEnd) return ChildSlotEnd;
  for (int slot = 0; slot < ChildSlotEnd; ++slot) {
    if (Children[slot] == nullptr) return slot;
  }
  return ChildSlotEnd;
}

void stDisplayObject::AttachChild(int slot, stDisplayObject* child) {
  Children[slot] = child;
  child->Parent = this;
  ++NumChildren;
  if (slot >= ChildSlotEnd) ChildSlotEnd = slot + 1;
}

void stDisplayObject::DestroyChild(int slot) {
  stDisplayObject* child = Children[slot];
  if (child == nullptr) return;
  Children[slot] = nullptr;
  --NumChildren;
  while (ChildSlotEnd > 0 && Children[ChildSlotEnd - 1] == nullptr) --ChildSlotEnd;
  delete child;
}

stTagNode* stDisplayObject::TagAt(int i) {
  if (CursorList != Tags || CursorNode == nullptr || CursorIndex > i) {
    CursorList = Tags;
    CursorNode = Tags;
    CursorIndex = 0;
  }
  while (CursorNode != nullptr && CursorIndex < i) {
    CursorNode = CursorNode->Next;
    ++CursorIndex;
  }
  return CursorNode;
}

void stDisplayObject::Step(IDirect3DDevice8* device) {
  for (int slot = 0; slot < ChildSlotEnd; ++slot) {
    if (Children[slot] != nullptr) Children[slot]->Step(device);
  }

  int i = TagIndex;
  while (i < NumTags) {
    stTagNode* node = TagAt(i);
    if (node == nullptr) break;  // the list is shorter than NumTags says
    switch (AsTagCode(node->TagCode)) {
      case TagCode::End:
      case TagCode::ShowFrame:
        TagIndex = i + 1;
        return;
      case TagCode::PlaceObject2:
      case TagCode::RemoveObject2:
        ApplyTag(device, nullptr, node, -1, nullptr);
        break;
      default:  // definitions are reached through placements only
        break;
    }
    ++i;
  }
  // A list whose last tags are not followed by End or ShowFrame: the end of
  // the list ends the frame, so those tags are applied once, not at every
  // step.
  TagIndex = i;
}

void stDisplayObject::Tick(IDirect3DDevice8* device) {
  if (TagIndex >= EndTag) {
    if (Loop == 0) return;  // holds its last frame
    Seek(device, StartTag, EndTag, 1);
  }
  Step(device);
}

void stDisplayObject::Seek(IDirect3DDevice8* device, int start, int end, int loop) {
  if (g_pCurrentMovie == nullptr || start < 0) return;
  if (start > NumTags || end < 0 || end > NumTags) return;
  EndTag = end;
  StartTag = start;
  Loop = loop;
  TagIndex = 0;
  Release();
  while (TagIndex < StartTag) {
    const int before = TagIndex;
    Step(device);
    if (TagIndex == before) break;  // cannot happen: every step moves on
  }
}

void stDisplayObject::ApplyTag(IDirect3DDevice8* device, const stMatrix44* matrix, stTagNode* node,
                               int depth, const stCXForm* cxform) {
  if (node == nullptr) return;
  stSWFBase* record = node->Record;
  // A node whose record is missing or of another kind has nothing to apply.
  if (record == nullptr || record->TagCode != node->TagCode) return;
  const stMatrix44 placement = matrix != nullptr ? *matrix : stMatrix44::Identity();
  const stCXForm colour = cxform != nullptr ? *cxform : stCXForm{};
  switch (AsTagCode(node->TagCode)) {
    case TagCode::DefineShape:
      AddShape(device, placement, *static_cast<stDefineShape*>(record), depth, colour);
      break;
    case TagCode::PlaceObject2:
      PlaceObject(device, *static_cast<stPlaceObject2*>(record));
      break;
    case TagCode::RemoveObject2:
      RemoveObject(device, *static_cast<stRemoveObject2*>(record));
      break;
    case TagCode::DefineSprite:
      AddSprite(device, placement, *static_cast<stDefineSprite*>(record), depth, colour);
      break;
    default:
      break;
  }
}

int CountTags(const stTagNode* head) {
  if (g_pCharacterIndex != nullptr) {
    const int known = g_pCharacterIndex->ListLength(head);
    if (known >= 0) return known;
  }
  int n = 0;
  for (const stTagNode* t = head; t != nullptr; t = t->Next) ++n;
  return n;
}
