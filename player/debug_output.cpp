/*
 * Sends diagnostic text to stderr as given, adding no newline.
 */
#include "player/debug_output.h"

#include <cstdio>

void WriteDebuggerOutput(const char* text) { std::fputs(text, stderr); }
