#pragma once
// Runs a case of the hostile set in a child process and checks that it
// finished within bounded time and memory; names the cases for the tests.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "hostile_movies.h"

// Memory any case may use beyond what its movie holds: the device, the
// players' tables, the command line's documents.
inline constexpr long long kHostileBaseMemory = 160ll << 20;

// Wall time per case: a few times what the slowest needs in an optimised
// build; sanitizer builds (unoptimised) get ten times that.
double HostileCaseSeconds();

// Runs `work` in a child process within HostileCaseSeconds(), expects it to
// exit with 0, prints the case's name and result, and (outside
// AddressSanitizer) expects its peak memory within kHostileBaseMemory and
// `heldCopies` times the bytes the movie holds.
void ExpectBoundedRun(const HostileCase& c, const std::function<int()>& work, int heldCopies);

// A case's name as a test name: its letters and digits, each word
// capitalised.
std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info);

// Cases print as their names.
void PrintTo(const HostileCase& c, std::ostream* out);
