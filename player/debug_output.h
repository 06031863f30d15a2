#pragma once
// The debugger output, the one diagnostic channel the user can see: playback
// writes "***ERROR Array max size 500\n" there at its capacity limit.
//
// Stand-in until the platform layer's OutputDebugStringA is available: the
// text goes to stderr, as the platform's does.
void WriteDebuggerOutput(const char* text);
