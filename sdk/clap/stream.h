// The byte streams a state is saved to and loaded from. Both calls answer
// the number of bytes moved, -1 for an error; a read answers 0 at the end.
#pragma once

#include "clap/abi.h"

extern "C"
{

    struct clap_istream
    {
        void* ctx;
        std::int64_t(CLAP_ABI* read)(const clap_istream* stream, void* buffer, std::uint64_t size);
    };
    using clap_istream_t = clap_istream;

    struct clap_ostream
    {
        void* ctx;
        std::int64_t(CLAP_ABI* write)(const clap_ostream* stream, const void* buffer,
                                      std::uint64_t size);
    };
    using clap_ostream_t = clap_ostream;

} // extern "C"
