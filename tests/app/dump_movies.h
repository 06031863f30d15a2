#pragma once
// Movies for the dump tests, made with the movie writer.
#include "swf/writer.h"

// Every record the classic reader makes, with every optional field both
// present and absent: shapes with solid, gradient and bitmap fills, new
// styles, straight (general, horizontal, vertical) and curved edges;
// placements with names that are not UTF-8, ratios, colour transforms and
// matrices with scale and rotation; JPEG2/3 bitmaps; labels holding quotes,
// control characters and broken UTF-8; sprites nested three deep and an
// empty one; tags without records, a long header and a damaged tag last.
Bytes EveryClassicRecordMovie(bool compressed);

// Matrices and colour transforms whose fixed-point terms cover the float
// formats: tiny, whole, negative, repeating fractions, largest.
Bytes FloatsMovie();

// `count` ShowFrame tags and an End.
Bytes ShowFrameMovie(long long count, bool compressed);
