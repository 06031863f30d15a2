#pragma once
// Bounds that keep hostile movies from exhausting the machine. Each is far
// above what a real movie needs; reaching one is reported through the load
// report and the trace.
#include <cstddef>
#include <cstdint>

// Largest movie file read at all.
inline constexpr std::int64_t kMaxFileSize = 256ll << 20;
// Largest body a "CWS" movie may inflate to, whatever its header claims.
inline constexpr std::int64_t kMaxInflatedSize = 512ll << 20;
// DefineSprite tags nested deeper than this are kept as empty sprites.
inline constexpr int kMaxSpriteNestingRead = 64;
// Tag nodes in one movie, nested lists included; reading stops there.
inline constexpr std::int64_t kMaxTags = 1ll << 21;
