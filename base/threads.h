#pragma once
// How many threads loading may use: 0 (the default) means one per core. The
// SWFVIEW_THREADS environment variable sets it for a whole run.

void SetLoadThreads(int threads);
// The number in force, at least 1.
int LoadThreads();
