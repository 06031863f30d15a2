#pragma once
// Drawing one frame: the centred, outlined stage, then the display tree,
// each shape instance as a textured triangle fan (bitmap fills) or a cyan
// outline; afterwards the root timeline steps, at most once per 30 ms.
#include <cstdint>

#include "device/win_types.h"
#include "player/display_object.h"
#include "player/draw_states.h"
#include "swf/container.h"

class IDirect3DDevice8;
class IDirect3DTexture8;

inline constexpr uint32_t kOutlineColour = 0xFF00FFFF;
// The timeline steps at most once per this many milliseconds.
inline constexpr float kStepMilliseconds = 30.0f;

// When the root last stepped. The time is kept as a float, as the design
// has it, so past 2^24 ms of uptime the spacing follows float rounding.
struct stStepTimer {
  float LastStep = 0.0f;
  bool Started = false;
};

void DrawStageBorder(IDirect3DDevice8* device, float x, float y, float w, float h);
void DrawPolygonOutline(IDirect3DDevice8* device, const stPoint2* points, int n);
void DrawTexturedPolygon(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         const stPoint2* points, const stTexCoord* uv, int n, const stCXForm& cx);

// The player's per-frame work: draws `movie` (nothing when it is none) in
// the client rectangle, then steps `root` when 30 ms have passed since the
// last step by the millisecond clock `nowMs`.
void RenderMovie(IDirect3DDevice8* device, const stSWFHeader* movie, stDisplayObject& root,
                 const RECT& client, uint32_t nowMs, stStepTimer& timer);
