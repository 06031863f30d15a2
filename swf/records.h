#pragma once
// Tag records: the typed result of every tag the reader understands, and the
// control and display-list tags SetBackgroundColor, FrameLabel,
// RemoveObject2, PlaceObject2 and DefineSprite.
//
// Every reader gets the tag body and its length and never reads past it. A
// body that ends before the fields it announces keeps the fields read whole;
// the flag of a field that could not be read is cleared, so consumers never
// see a half-read field. Readers return nullptr when the body held every
// announced field, or a short text saying where it ended.
#include <cstdint>

#include "swf/bits.h"
#include "swf/container.h"

struct stSWFBase {
  int TagCode = -1;
  explicit stSWFBase(int tagCode) : TagCode(tagCode) {}
  // Plain records copy freely; those that own arrays or lists forbid it.
  stSWFBase(const stSWFBase&) = default;
  stSWFBase& operator=(const stSWFBase&) = default;
  virtual ~stSWFBase() = default;
};

struct stBackGroundColour : stSWFBase {
  struct {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
  } BackgroundColor;
  stBackGroundColour() : stSWFBase(CodeOf(TagCode::SetBackgroundColor)) {}
};

struct stFrameLabel : stSWFBase {
  char Name[32] = {};  // at most 31 characters; longer labels are cut
  stFrameLabel() : stSWFBase(CodeOf(TagCode::FrameLabel)) {}
};

struct stRemoveObject2 : stSWFBase {
  int Depth = 0;
  stRemoveObject2() : stSWFBase(CodeOf(TagCode::RemoveObject2)) {}
};

struct stPlaceObject2 : stSWFBase {
  int PlaceFlagsReserved = 0;
  int PlaceFlagHasName = 0;
  int PlaceFlagHasRatio = 0;
  int PlaceFlagHasColorTransform = 0;
  int PlaceFlagHasMatrix = 0;
  int PlaceFlagHasCharacter = 0;
  int PlaceFlagMove = 0;
  int Depth = 0;
  int CharacterID = 0;
  stMatrix Matrix;
  stCXForm ColorTransform;  // the identity unless the tag carries one
  int Ratio = 0;
  char Name[32] = {};       // at most 31 characters; longer names are cut
  stPlaceObject2() : stSWFBase(CodeOf(TagCode::PlaceObject2)) {}
};

struct stDefineSprite : stSWFBase {
  int CharacterID = 0;
  int FrameCount = 0;
  stTagNode* Tags = nullptr;  // the sprite's own list, owned
  stDefineSprite() : stSWFBase(CodeOf(TagCode::DefineSprite)) {}
  stDefineSprite(const stDefineSprite&) = delete;
  stDefineSprite& operator=(const stDefineSprite&) = delete;
  ~stDefineSprite() override { FreeTagList(Tags); }
};

const char* ReadSetBackgroundColor(const uint8_t* body, stBackGroundColour& record, int length);
const char* ReadFrameLabel(const uint8_t* body, stFrameLabel& record, int length);
const char* ReadRemoveObject2(const uint8_t* body, stRemoveObject2& record, int length);
const char* ReadPlaceObject2(const uint8_t* body, stPlaceObject2& record, int length);
// Nested sprites deeper than kMaxSpriteNestingRead keep their id and frame
// count but an empty tag list.
const char* ReadDefineSprite(const uint8_t* body, stDefineSprite& record, int length,
                             stReadContext& ctx);

// Copies a NUL-terminated string from [p, end) into a 32-byte name: at most 31
// characters, zero-filled after the terminator. Returns the bytes the string
// takes in the body (terminator included), or -1 when the body ends first
// (the name then holds what was there, cut to 31).
int ReadName(const uint8_t* p, const uint8_t* end, char (&name)[32]);
