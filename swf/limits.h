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
// A JPEG image may not claim more pixels than this many per byte of its
// stream. Complete baseline data cannot be denser than about 171 pixels a
// byte (two bits per block, six blocks per 256 pixels), so this refuses
// only claims that the data cannot fill: a few bytes asking for a 16384 x
// 16384 picture would otherwise cost seconds and gigabytes.
inline constexpr std::int64_t kMaxJPEGPixelsPerByte = 256;
