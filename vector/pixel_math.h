#pragma once
// Exact integer arithmetic on 8-bit premultiplied pixels (bytes R, G, B, A
// in memory order, so R is the low byte of the little-endian word).
#include <cstdint>

namespace vec {

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255 + 127.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

inline uint32_t PackRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
inline uint32_t Channel(uint32_t p, int i) { return (p >> (8 * i)) & 255u; }
inline uint32_t Alpha(uint32_t p) { return p >> 24; }

// Every channel of p times c / 255, rounded.
inline uint32_t ScalePixel(uint32_t p, uint32_t c) {
  return PackRGBA(Div255(Channel(p, 0) * c), Div255(Channel(p, 1) * c), Div255(Channel(p, 2) * c),
                  Div255(Channel(p, 3) * c));
}

// Premultiplied s over d: s + d * (255 - alpha(s)) / 255 per channel.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t k = 255 - Alpha(s);
  return PackRGBA(Channel(s, 0) + Div255(Channel(d, 0) * k), Channel(s, 1) + Div255(Channel(d, 1) * k),
                  Channel(s, 2) + Div255(Channel(d, 2) * k), Channel(s, 3) + Div255(Channel(d, 3) * k));
}

// s scaled by coverage c, then over d: the one compositing step every path
// performs for every pixel it touches.
inline uint32_t OverWithCoverage(uint32_t s, uint32_t c, uint32_t d) {
  return Over(c == 255 ? s : ScalePixel(s, c), d);
}

}  // namespace vec
