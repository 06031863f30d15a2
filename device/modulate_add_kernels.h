#pragma once
// The inner loops behind ModulateAddKernel, one per kernel set.

#include <cstdint>

#include "device/modulate_add_span.h"

// Lanes per block of each kernel set's loop.
int LanesOf(KernelSet kernels);

// See ModulateAddKernel::Span.
void ModulateAddSpanPlain(const SpanConstants& c, std::uint32_t* out, int count,
                          const TexelWalk& walk, const std::uint32_t* rowEnd);
void ModulateAddSpanSse2(const SpanConstants& c, std::uint32_t* out, int count,
                         const TexelWalk& walk, const std::uint32_t* rowEnd);
void ModulateAddSpanAvx2(const SpanConstants& c, std::uint32_t* out, int count,
                         const TexelWalk& walk, const std::uint32_t* rowEnd);
