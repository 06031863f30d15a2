#pragma once
// The display tree and its timelines.
//
// The root node plays the movie's top-level tag list; PlaceObject2 tags hang
// sprite instances (which play their DefineSprite's own list and may hold
// children) and shape instances (flat polygons, always leaves) below it.
// Children live in 500 slots that are not indexed by depth: a new child takes
// the first empty slot, and stepping and drawing visit the slots in order.
#include <cstddef>
#include <cstdint>

#include "swf/bits.h"
#include "swf/container.h"

class IDirect3DDevice8;
struct stPlaceObject2;
struct stRemoveObject2;
struct stDefineSprite;
struct stDefineShape;

// Child slots of one node.
inline constexpr int kMaxChildren = 500;
// Points a shape instance keeps; the points of longer outlines are dropped.
inline constexpr int kMaxShapePoints = 50;
// Sprite instances nest at most this deep below the root. A placement that
// would nest deeper places nothing, so stepping, releasing and drawing never
// recurse deeper than this, whatever the movie holds.
inline constexpr int kMaxSpriteNesting = 64;
// Hard limit on display objects in existence (every node counts, the root
// and shape instances included). A placement that would exceed it places
// nothing, so 500 slots per node cannot multiply into millions of nodes.
inline constexpr int kMaxLiveDisplayObjects = 100000;
// g_numDisplayObjects at or above this makes Init write kArrayMaxSizeMessage
// to the debugger output; it limits nothing.
inline constexpr int kDisplayObjectWarnCount = 500;
// Freed nodes kept for reuse (about 5 KB each).
inline constexpr int kNodeCacheSize = 8192;
inline constexpr const char* kArrayMaxSizeMessage = "***ERROR Array max size 500\n";

// A 4x4 matrix in the Direct3D layout (same memory layout as D3DXMATRIX):
// _11.._44 in row order, applied to row vectors (point times matrix), the
// translation in _41, _42.
struct stMatrix44 {
  float _11 = 1.0f, _12 = 0.0f, _13 = 0.0f, _14 = 0.0f;
  float _21 = 0.0f, _22 = 1.0f, _23 = 0.0f, _24 = 0.0f;
  float _31 = 0.0f, _32 = 0.0f, _33 = 1.0f, _34 = 0.0f;
  float _41 = 0.0f, _42 = 0.0f, _43 = 0.0f, _44 = 1.0f;

  static constexpr stMatrix44 Identity() { return stMatrix44{}; }
};
static_assert(sizeof(stMatrix44) == 16 * sizeof(float));

struct stPoint2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct stTexCoord {
  float u = 0.0f;
  float v = 0.0f;
};

struct stDisplayObject {
  int CharacterID = -1;        // 0 for the root; -1 after Reset, -2 after Release
  stMatrix44 Matrix;           // placement, relative to the parent, in pixels
  stDisplayObject* Children[kMaxChildren] = {};  // owned; empty slots are none
  int Depth = -2;              // placement depth; -1 for the root, -2 after Reset
  stCXForm ColorTransform;     // colour transform of the placement
  uint8_t IsShape = 0;         // 1 for a shape instance
  uint8_t Visible = 0;         // 1 once initialised
  stPoint2 Points[kMaxShapePoints] = {};       // shape outline, pixels
  stTexCoord TexCoords[kMaxShapePoints] = {};  // texture coordinates of Points
  int NumPoints = 0;
  int BitmapId = -1;           // bitmap filling a shape instance; -1 for none
  stTagNode* Tags = nullptr;   // the tag list played; not owned
  int TagIndex = 0;            // position of the next tag to apply (0 = head)
  int StartTag = 0;            // where a restart resumes
  int EndTag = 0;              // where the timeline counts as played out
  int Loop = 1;                // 1: restart at the end (root only); 0: hold
  int NumTags = 0;             // nodes in Tags

  // --- Bookkeeping of this implementation, after the fields above. ---
  // The node whose slot holds this one; none for the root.
  stDisplayObject* Parent = nullptr;
  // The DefineSprite this node is an instance of; none for the root and for
  // shape instances. A sprite is never placed below an instance of itself.
  const stDefineSprite* Sprite = nullptr;
  // Sprite instances between the root and this node, this one included
  // (0 for the root).
  int NestLevel = 0;
  // Occupied slots, and one past the last occupied slot: stepping and
  // drawing need not look beyond it. Kept by the operations below; slots are
  // changed through them only.
  int NumChildren = 0;
  int ChildSlotEnd = 0;
  // Timeline cursor: the node at position CursorIndex of CursorList (the
  // Tags it was taken from), so that a step walks only the tags it applies.
  stTagNode* CursorNode = nullptr;
  int CursorIndex = 0;
  const stTagNode* CursorList = nullptr;

  stDisplayObject();
  ~stDisplayObject();
  // Nodes come and go by the thousand whenever the root restarts; freed ones
  // are kept for reuse (up to kNodeCacheSize) instead of going back to the
  // system allocator, which would hand their pages back and fault them in
  // again at the next restart.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  stDisplayObject(const stDisplayObject&) = delete;
  stDisplayObject& operator=(const stDisplayObject&) = delete;

  stDisplayObject& Reset();
  void Init(int characterId, stTagNode* tags, const stMatrix44& matrix, int depth,
            const stCXForm& cxform);
  void Release();
  void DestroyChildren();

  void Step(IDirect3DDevice8* device);
  void Tick(IDirect3DDevice8* device);
  void Seek(IDirect3DDevice8* device, int start, int end, int loop);
  void ApplyTag(IDirect3DDevice8* device, const stMatrix44* matrix, stTagNode* node, int depth,
                const stCXForm* cxform);

  void PlaceObject(IDirect3DDevice8* device, const stPlaceObject2& p);
  void RemoveObject(IDirect3DDevice8* device, const stRemoveObject2& r);
  void AddSprite(IDirect3DDevice8* device, const stMatrix44& matrix, const stDefineSprite& s,
                 int depth, const stCXForm& cxform);
  void AddShape(IDirect3DDevice8* device, const stMatrix44& matrix, const stDefineShape& shape,
                int depth, const stCXForm& cxform);

  // Draws the node's children under the parent's world matrix and composed
  // colour transform; z is the node's depth level.
  void Render(IDirect3DDevice8* device, const stMatrix44& parentWorld, int z,
              const stCXForm& parentCX) const;

  // The first empty child slot, or -1 when all are taken.
  int FirstEmptySlot() const;
  // Puts a new child into an empty slot and makes this node its parent.
  void AttachChild(int slot, stDisplayObject* child);
  // Destroys the child in a slot, with its subtree, and empties the slot.
  void DestroyChild(int slot);

 private:
  // The tag node at position i of Tags, or none when the list is shorter.
  stTagNode* TagAt(int i);
};

// Live nodes as Init and Release count them: Init adds one, Release takes
// one away. A diagnostic only.
extern int g_numDisplayObjects;
// Every stDisplayObject in existence, counted by construction and
// destruction; kMaxLiveDisplayObjects bounds it.
extern int g_numLiveDisplayObjects;
// Limits that placements met while playing, since stSWFPlayer's last Load:
// the command line warns about them once playing is done.
struct PlayLimits {
  bool SpriteNesting = false;  // a sprite was not placed: kMaxSpriteNesting
  bool LiveObjects = false;    // a placement was not made: kMaxLiveDisplayObjects
};
extern PlayLimits g_playLimits;

// The movie whose top-level list playback searches for characters.
extern stSWFHeader* g_pCurrentMovie;

// The first node of the list at `head` that defines a character with this id
// (DefineShape, DefineBitsJPEG2, DefineBitsJPEG3, DefineSprite), or none.
// Answers from g_pCharacterIndex when that index covers this list.
stTagNode* FindCharacter(stTagNode* head, int id);

// The number of nodes in a tag list (from g_pCharacterIndex when it knows it).
int CountTags(const stTagNode* head);
