#pragma once
// The inner loops behind ModulateAddSpan, one per raster path, and the
// wrapped texture coordinates of a run of pixels laid out in vector lanes.

#include <cstdint>

#include "platform/modulate_add_span.h"

// The walk of a span in lanes: lane k starts at the span's pixel k, and each
// block of `lanes` pixels moves every lane on by `lanes` pixels. A
// coordinate's fixed-point value (see WrapCoord) is split into its whole
// part and its 32 fractional bits, so that the walk needs only 32-bit lanes
// and stays exactly the scalar one: adding a step adds the fractions, carries
// into the whole parts, and takes the size off once when they reach it.
//
// The whole part of t is kept already multiplied by the pitch (a row
// offset), so that a texel's index is one addition. Fractions are kept with
// their top bit flipped, so that a signed comparison orders them as unsigned
// numbers: the fraction carried when the new (flipped) fraction is below the
// step's flipped fraction.
struct LaneWalk {
  static constexpr int kMaxLanes = 8;
  std::int32_t column[kMaxLanes];     // floor(s)
  std::int32_t sFraction[kMaxLanes];  // flipped
  std::int32_t rowOffset[kMaxLanes];  // floor(t) x pitch
  std::int32_t tFraction[kMaxLanes];  // flipped
  // One block's step.
  std::int32_t columnStep;
  std::int32_t sFractionStep;         // as is, to add
  std::int32_t sFractionStepFlipped;  // to compare
  std::int32_t rowOffsetStep;         // whole rows x pitch
  std::int32_t tFractionStep;
  std::int32_t tFractionStepFlipped;
  // Wrapping: a column past lastColumn loses width; a row offset past
  // lastRowOffset loses height x pitch. A carry into t adds one pitch.
  std::int32_t lastColumn;
  std::int32_t width;
  std::int32_t lastRowOffset;
  std::int32_t wrapRowOffset;
  std::int32_t pitch;
};

// Whether the kernel leaves texels as they are: multipliers 255, addends 0
// (round(v x 255 / 255) = v).
inline bool IsIdentity(const ModulateAdd& ma) {
  for (int ch = 0; ch < 4; ++ch) {
    if (ma.mul[ch] != 255 || ma.add[ch] != 0) return false;
  }
  return true;
}

// The lanes of `walk` (its texture's width and height at most 16384, so
// that every row offset fits in 31 bits).
LaneWalk MakeLaneWalk(const TexelWalk& walk, int lanes);

void ModulateAddSpanPlain(std::uint32_t* out, int count, const TexelWalk& walk,
                          const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits);
void ModulateAddSpanSse2(std::uint32_t* out, int count, const TexelWalk& walk,
                         const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits);
void ModulateAddSpanAvx2(std::uint32_t* out, int count, const TexelWalk& walk,
                         const ModulateAdd& ma, bool blendOver, std::uint32_t forcedBits);
