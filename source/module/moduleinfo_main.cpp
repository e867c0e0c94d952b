// Writes the bundle's moduleinfo.json from the entries that the factory
// registers: moduleinfo_generator OUTPUT_FILE.
#include "base/fuid.h"
#include "editor/snapshot_files.h"
#include "module/factory_entries.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace Steinberg;

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04X",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        }
        else
        {
            out += c;
        }
    }
    return out + "\"";
}

// A zero-filled char array of the info structs, as text.
template <std::size_t N>
std::string_view field(const char8 (&text)[N])
{
    return std::string_view(text, strnlen(text, N));
}

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

// Hosts that read the module fill an empty class vendor from the factory, so
// the file says what they see.
void writeClass(std::ostream& out, const PClassInfo2& info, std::string_view factoryVendor,
                const std::vector<ferrovane::SnapshotFile>& snapshots, bool last)
{
    const std::string_view vendor = field(info.vendor).empty() ? factoryVendor : field(info.vendor);
    char cid[33];
    FUID(info.cid).toString(cid);
    out << "    {\n"
        << "      \"CID\": " << quoted(cid) << ",\n"
        << "      \"Category\": " << quoted(field(info.category)) << ",\n"
        << "      \"Name\": " << quoted(field(info.name)) << ",\n"
        << "      \"Vendor\": " << quoted(vendor) << ",\n"
        << "      \"Version\": " << quoted(field(info.version)) << ",\n"
        << "      \"SDKVersion\": " << quoted(field(info.sdkVersion)) << ",\n"
        << "      \"Sub Categories\": [";
    std::string_view subCategories = field(info.subCategories);
    bool first = true;
    while (!subCategories.empty())
    {
        auto bar = subCategories.find('|');
        out << (first ? "" : ", ") << quoted(subCategories.substr(0, bar));
        first = false;
        subCategories =
            bar == std::string_view::npos ? std::string_view() : subCategories.substr(bar + 1);
    }
    out << "],\n"
        << "      \"Class Flags\": " << info.classFlags << ",\n"
        << "      \"Cardinality\": " << info.cardinality << (snapshots.empty() ? "\n" : ",\n");
    if (!snapshots.empty())
    {
        out << "      \"Snapshots\": [\n";
        for (std::size_t i = 0; i < snapshots.size(); ++i)
            out << "        {\"Scale Factor\": " << snapshots[i].scale
                << ", \"Path\": " << quoted(snapshots[i].path) << "}"
                << (i + 1 == snapshots.size() ? "\n" : ",\n");
        out << "      ]\n";
    }
    out << "    }" << (last ? "\n" : ",\n");
}

std::string moduleInfo()
{
    using namespace ferrovane;
    const PFactoryInfo factory = makeFactoryInfo();
    const std::vector<PClassInfo2> classes = {makeComponentClassInfo(), makeControllerClassInfo()};
    std::ostringstream out;
    out << "{\n"
        << "  \"Name\": " << quoted(kModuleName) << ",\n"
        << "  \"Version\": " << quoted(kModuleVersion) << ",\n"
        << "  \"Factory Info\": {\n"
        << "    \"Vendor\": " << quoted(field(factory.vendor)) << ",\n"
        << "    \"URL\": " << quoted(field(factory.url)) << ",\n"
        << "    \"E-Mail\": " << quoted(field(factory.email)) << ",\n"
        << "    \"Flags\": {\n"
        << "      \"Unicode\": " << boolean(factory.flags & PFactoryInfo::kUnicode) << ",\n"
        << "      \"Classes Discardable\": "
        << boolean(factory.flags & PFactoryInfo::kClassesDiscardable) << ",\n"
        << "      \"Component Non Discardable\": "
        << boolean(factory.flags & PFactoryInfo::kComponentNonDiscardable) << "\n"
        << "    }\n"
        << "  },\n"
        << "  \"Classes\": [\n";
    // Hosts show the component class with the editor's snapshots.
    const std::vector<SnapshotFile> snapshots[] = {editorSnapshotFiles(), {}};
    for (std::size_t i = 0; i < classes.size(); ++i)
        writeClass(out, classes[i], field(factory.vendor), snapshots[i], i + 1 == classes.size());
    out << "  ]\n"
        << "}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << moduleInfo();
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
