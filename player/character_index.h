#pragma once
// An index over a loaded movie's top-level tag list: the first node that
// defines each character id, and the length of the top-level list and of
// every top-level sprite's own list. Placements then find their character
// and sprite instances count their tags in constant time, instead of walking
// lists that may hold millions of tags.
#include <unordered_map>

#include "swf/container.h"

class CharacterIndex {
 public:
  // Indexes the list at `head`; any earlier contents are dropped.
  void Build(stTagNode* head);
  void Clear();

  // True when the index was built over the list at `head` (a non-empty list).
  bool Covers(const stTagNode* head) const { return head != nullptr && head == head_; }
  // The first node that defines `id`, or none.
  stTagNode* Find(int id) const;
  // The length of an indexed list, or -1 when the list is not known.
  int ListLength(const stTagNode* head) const;

  // What `compute` says about a shape, asked once per shape while the index
  // stands: placements of a shape whose records run past the points an
  // instance keeps look the rest up here instead of walking it again.
  template <typename Compute>
  const stTagNode* ShapeTail(const void* shape, Compute compute) const {
    auto it = shapeTails_.find(shape);
    if (it == shapeTails_.end()) it = shapeTails_.emplace(shape, compute()).first;
    return it->second;
  }

 private:
  stTagNode* head_ = nullptr;
  std::unordered_map<int, stTagNode*> firstById_;
  std::unordered_map<const stTagNode*, int> listLengths_;
  mutable std::unordered_map<const void*, const stTagNode*> shapeTails_;
};

// The id a node defines, or -1 when its code defines no character.
int DefinedCharacterId(const stTagNode& node);

// The index that FindCharacter and CountTags consult, or none (they then walk
// the list). stSWFPlayer::Load points it at the player's index and Clear
// takes it away before the movie is freed.
extern const CharacterIndex* g_pCharacterIndex;
