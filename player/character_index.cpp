/*
 * Walks a top-level tag list once and fills two tables, the first definition by id and the length
 * by list head, so that later lookups need no walk. Build drops the old contents first. The tables
 * hold bare node pointers and own nothing, so they serve only while the list stays alive and
 * unchanged.
 */
#include "player/character_index.h"

#include "swf/bitmaps.h"
#include "swf/records.h"
#include "swf/shape.h"

const CharacterIndex* g_pCharacterIndex = nullptr;

int DefinedCharacterId(const stTagNode& node) {
  const stSWFBase* record = node.Record;
  // The casts below rely on this: a record is read as a shape or sprite only when its own code
  // agrees with the node's.
  if (record == nullptr || record->TagCode != node.TagCode) return -1;
  if (const BitmapRecord* bitmap = AsBitmapRecord(&node)) return bitmap->CharacterID;
  switch (AsTagCode(node.TagCode)) {
    case TagCode::DefineShape:
      return static_cast<const stDefineShape*>(record)->CharacterID;
    case TagCode::DefineSprite:
      return static_cast<const stDefineSprite*>(record)->CharacterID;
    default:
      return -1;
  }
}

namespace {
int Length(const stTagNode* head) {
  int n = 0;
  for (const stTagNode* t = head; t != nullptr; t = t->Next) ++n;
  return n;
}
}  // namespace

void CharacterIndex::Build(stTagNode* head) {
  Clear();
  head_ = head;
  int n = 0;
  for (stTagNode* t = head; t != nullptr; t = t->Next, ++n) {
    const int id = DefinedCharacterId(*t);
    // The loop still adds one to n here, so nodes that define nothing count toward the length.
    if (id < 0) continue;
    firstById_.try_emplace(id, t);  // the first definition wins
    if (AsTagCode(t->TagCode) == TagCode::DefineSprite) {
      const auto* sprite = static_cast<const stDefineSprite*>(t->Record);
      if (sprite->Tags != nullptr) listLengths_.try_emplace(sprite->Tags, Length(sprite->Tags));
    }
  }
  if (head != nullptr) listLengths_[head] = n;
}

void CharacterIndex::Clear() {
  head_ = nullptr;
  firstById_.clear();
  listLengths_.clear();
  // Keyed by shape address, which a later movie may reuse; a kept entry would then answer for the
  // wrong shape.
  shapeTails_.clear();
}

stTagNode* CharacterIndex::Find(int id) const {
  auto it = firstById_.find(id);
  return it == firstById_.end() ? nullptr : it->second;
}

int CharacterIndex::ListLength(const stTagNode* head) const {
  if (head == nullptr) return 0;
  auto it = listLengths_.find(head);
  return it == listLengths_.end() ? -1 : it->second;
}
