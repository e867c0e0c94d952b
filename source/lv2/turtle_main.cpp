// Writes the LV2 bundle's Turtle files into the folder given as the only
// argument. Exit status 1, with the reason, when a file could not be written
// in full; such a file is removed.
#include "lv2/lv2_turtle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

bool writeFile(const std::filesystem::path& path, void (*write)(std::ostream&))
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out)
            write(out);
        out.close();
        if (out)
            return true;
    }
    std::fprintf(stderr, "lv2_turtle: cannot write %s\n", path.c_str());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: lv2_turtle BUNDLE_FOLDER\n");
        return 2;
    }
    using namespace ferrovane::lv2;
    const std::filesystem::path folder(argv[1]);
    const bool written = writeFile(folder / kManifestFile, writeManifest) &&
                         writeFile(folder / kPluginsFile, writePlugins) &&
                         writeFile(folder / kUiFile, writeUi);
    return written ? 0 : 1;
}
