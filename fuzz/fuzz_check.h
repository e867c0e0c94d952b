// The fuzzers' check: a failed one names its file and line on standard error
// and aborts, which libFuzzer reports as a finding, keeping the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace ferrovane::fuzz
{

[[noreturn]] inline void checkFailed(const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed\n", file, line);
    std::abort();
}

} // namespace ferrovane::fuzz

#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void() : ferrovane::fuzz::checkFailed(__FILE__, __LINE__))
