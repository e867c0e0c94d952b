#pragma once

#include <string>

namespace ferrovane::host
{

// Standard input as libsndfile can read it. A pipe (or a socket) that
// carries a type libsndfile reads only from a file it can seek in (FLAC,
// CAF, Wave64) is
// first copied to a temporary file, removed as soon as it is created. A WAV
// stream's header is read here and handed over as one of the tool's making
// (see readWaveStreamHeader), alone in a pipe of its own; once libsndfile
// has read it, continueOnStandardInput() puts the stream itself behind the
// same descriptor. Other pipes are passed on untouched. Throws ToolError.
struct ReadableInput
{
    int fd;
    // A descriptor of the tool's own (the copy, or the header's pipe), to be
    // closed when done.
    bool isOwn;
    // The header libsndfile is given: a pipe's first bytes (up to a few KiB,
    // still in it) or the WAV header of the tool's making.
    std::string head;
    // fd holds the header alone: continueOnStandardInput() must follow.
    bool headerOnly;
};
ReadableInput readableStandardInput();
// Makes `input.fd`, whose header libsndfile has read, standard input: the
// audio follows on the same descriptor. Returns why it cannot, or nothing.
std::string continueOnStandardInput(const ReadableInput& input);

} // namespace ferrovane::host
