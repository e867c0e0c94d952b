#pragma once

#include <string>

namespace ferrovane::host
{

// Standard input as libsndfile can read it. A pipe is passed on untouched,
// unless it carries a type that libsndfile reads only from a file it can
// seek in (FLAC, CAF, Wave64): that is first copied to a temporary file,
// removed as soon as it is created. Returns the descriptor to read and
// whether it is such a copy; throws ToolError.
struct ReadableInput
{
    int fd;
    bool isCopy;
    // A pipe's first bytes (up to a few KiB), still in it: enough for a header.
    std::string head;
};
ReadableInput readableStandardInput();

} // namespace ferrovane::host
