// Writes the manual page of ferrovane-host into the file it is given; the
// build runs it for the Debian package. A file it could not write in full is
// removed, and the build fails.

#include "command_line/manual_page.h"
#include "commands/command_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: write_manual_page OUT.1\n", stderr);
        return 2;
    }
    const std::string page = ferrovane::host::manualPage(ferrovane::host::commandTable());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr)
    {
        std::fprintf(stderr, "write_manual_page: cannot write %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    if (std::fclose(out) != 0 || !written)
    {
        std::fprintf(stderr, "write_manual_page: cannot write %s: %s\n", argv[1],
                     std::strerror(errno));
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
