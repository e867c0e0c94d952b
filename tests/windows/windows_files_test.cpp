// The built Windows modules read as files, as Windows and hosts read them:
// their place in the build, the export table, the imported DLLs, the
// version resource and the image resources.
#include "pe_file.h"
#include "version_info.h"

#include "editor/editor_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

namespace
{

const std::string kX86Dir = FERROVANE_WINDOWS_X86_DIR;
const std::string kX86_64Dir = FERROVANE_WINDOWS_X86_64_DIR;
const std::string kResourceDir = FERROVANE_RESOURCE_DIR;

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kEnglishUnitedStates = 1033;
constexpr std::uint16_t kVersionResourceType = 16;

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

struct ModuleCase
{
    const char* name;
    std::string path;
    std::uint16_t machine;
};

// The 32-bit module as the single file that hosts load, and the 64-bit one
// inside its bundle.
const ModuleCase kModules[] = {
    {"x86", kX86Dir + "/QTZ_Clipper.vst3", kMachineI386},
    {"x86_64", kX86_64Dir + "/QTZ_Clipper.vst3/Contents/x86_64-win/QTZ_Clipper.vst3",
     kMachineAmd64},
};

const PeResource* findResource(const PeFile& pe, const PeResourceId& type, const PeResourceId& name)
{
    for (const PeResource& r : pe.resources)
    {
        if (r.type.number == type.number && r.type.text == type.text &&
            r.name.number == name.number && r.name.text == name.text)
            return &r;
    }
    return nullptr;
}

// libgcc, libstdc++ and winpthread are linked in: nothing is imported that
// a Windows installation lacks.
void expectSystemImportsOnly(const PeFile& pe)
{
    const std::set<std::string> system = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                          "gdiplus.dll",  "shlwapi.dll", "msvcrt.dll",
                                          "ole32.dll",    "advapi32.dll"};
    ASSERT_FALSE(pe.importedDlls.empty());
    for (const std::string& dll : pe.importedDlls)
        EXPECT_TRUE(system.count(lower(dll))) << dll;
}

// Every image at every scale, byte for byte as in resource/, a "DATA"
// resource in English under its stored name.
void expectImageResources(const PeFile& pe)
{
    std::size_t data = 0;
    for (const PeResource& r : pe.resources)
        data += r.type.text == u"DATA";
    EXPECT_EQ(data, 3u * ferrovane::kImageScaleCount);
    for (int i = 0; i < ferrovane::kImageScaleCount; ++i)
    {
        for (const char* image :
             {ferrovane::kKnobImage[i], ferrovane::kSwitchImage[i], ferrovane::kBackgroundImage[i]})
        {
            SCOPED_TRACE(image);
            std::string stored(image);
            std::transform(stored.begin(), stored.end(), stored.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            PeResourceId type;
            type.text = u"DATA";
            PeResourceId name;
            name.text = utf16(stored);
            const PeResource* resource = findResource(pe, type, name);
            ASSERT_NE(resource, nullptr);
            EXPECT_EQ(resource->language, kEnglishUnitedStates);
            const std::vector<unsigned char> bytes = readFile(kResourceDir + "/" + image);
            ASSERT_FALSE(bytes.empty());
            EXPECT_TRUE(resource->data == bytes) << "differs from resource/" << image;
        }
    }
}

class WindowsModuleTest : public ::testing::TestWithParam<ModuleCase>
{
protected:
    void SetUp() override
    {
        auto read = readPeFile(GetParam().path);
        ASSERT_TRUE(read.has_value()) << GetParam().path;
        pe = *read;
    }

    const PeResource* find(const PeResourceId& type, const PeResourceId& name) const
    {
        return findResource(pe, type, name);
    }

    PeFile pe;
};

TEST_P(WindowsModuleTest, ExportsTheThreeEntryPointsByNameWithTheirOrdinals)
{
    EXPECT_EQ(pe.machine, GetParam().machine);
    EXPECT_EQ(pe.exportName, "QTZ_Clipper.vst3");
    EXPECT_EQ(pe.exports,
              (std::vector<PeExport>{{"ExitDll", 1}, {"GetPluginFactory", 2}, {"InitDll", 3}}));
}

TEST_P(WindowsModuleTest, ImportsSystemDllsOnly)
{
    expectSystemImportsOnly(pe);
}

TEST_P(WindowsModuleTest, CarriesTheImagesAsDataResourcesInEnglish)
{
    expectImageResources(pe);
}

TEST_P(WindowsModuleTest, VersionResource)
{
    PeResourceId type;
    type.number = kVersionResourceType;
    PeResourceId name;
    name.number = 1;
    const PeResource* resource = find(type, name);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->language, kEnglishUnitedStates);
    EXPECT_EQ(pe.resources.size(), 3u * ferrovane::kImageScaleCount + 1)
        << "three images at each scale and the version information";

    auto parsed = parseVersionInfo(resource->data);
    ASSERT_TRUE(parsed.has_value());
    const VersionInfo& v = *parsed;
    EXPECT_EQ(v.signature, 0xFEEF04BDu);
    EXPECT_EQ(v.structVersion, 0x00010000u);
    EXPECT_EQ(v.fileVersionMS, 0x00010000u);
    EXPECT_EQ(v.fileVersionLS, 0u);
    EXPECT_EQ(v.productVersionMS, 0x00010000u);
    EXPECT_EQ(v.productVersionLS, 0u);
    EXPECT_EQ(v.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(v.fileFlags, 0u);
    EXPECT_EQ(v.fileOS, 0x40004u);
    EXPECT_EQ(v.fileType, 1u);
    EXPECT_EQ(v.fileSubtype, 0u);
    EXPECT_EQ(v.fileDateMS, 0u);
    EXPECT_EQ(v.fileDateLS, 0u);

    using Entries = std::vector<std::pair<std::string, std::string>>;
    ASSERT_EQ(v.stringTables.size(), 1u);
    EXPECT_EQ(v.stringTables[0].first, "040004e4");
    EXPECT_EQ(
        v.stringTables[0].second,
        (Entries{{"FileVersion", "1.0.0.0"},
                 {"ProductVersion", "1.0.0.0"},
                 {"OriginalFilename", "QTZ_Clipper.vst3"},
                 {"FileDescription", "Ferrovane"},
                 {"InternalName", "Ferrovane"},
                 {"ProductName", "Ferrovane"},
                 {"CompanyName", "Vornhage"},
                 {"LegalCopyright", "Copyright (C) 2026 Vornhage"},
                 {"LegalTrademarks", "VST is a trademark of Steinberg Media Technologies GmbH"}}));
    EXPECT_EQ(v.translations,
              (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x0400, 1252}}));
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsModuleTest, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<ModuleCase>& info)
                         { return std::string(info.param.name); });

// The 64-bit CLAP module: one file with clap_entry its only export, the
// images inside, nothing imported that Windows lacks.
TEST(WindowsClapModuleTest, ExportsClapEntryAndCarriesTheImages)
{
    auto read = readPeFile(FERROVANE_WINDOWS_CLAP_MODULE);
    ASSERT_TRUE(read.has_value()) << FERROVANE_WINDOWS_CLAP_MODULE;
    const PeFile& pe = *read;
    EXPECT_EQ(pe.machine, kMachineAmd64);
    EXPECT_EQ(pe.exportName, "Ferrovane.clap");
    EXPECT_EQ(pe.exports, (std::vector<PeExport>{{"clap_entry", 1}}));
    expectSystemImportsOnly(pe);
    expectImageResources(pe);
}

// Hosts that prefer bundles find the same 32-bit DLL in one.
TEST(WindowsBundleTest, TheX86DllIsAlsoWrappedAsABundle)
{
    const std::vector<unsigned char> single = readFile(kX86Dir + "/QTZ_Clipper.vst3");
    const std::vector<unsigned char> wrapped =
        readFile(kX86Dir + "/bundle/QTZ_Clipper.vst3/Contents/x86-win/QTZ_Clipper.vst3");
    ASSERT_FALSE(single.empty());
    EXPECT_TRUE(single == wrapped);
}

} // namespace
