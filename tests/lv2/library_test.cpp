// The bundle's two libraries as the dynamic loader sees them: the DSP
// library, which headless hosts load to play audio, needs nothing beyond
// the C and C++ runtimes (no GUI, X or cairo library) and exports only
// lv2_descriptor, which gives the two plug-ins in the port table's order;
// the UI library exports only lv2ui_descriptor.
#include "elf_dynamic.h"
#include "lv2/lv2_identity.h"
#include "lv2/lv2_ports.h"

#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace ferrovane::test
{
namespace
{

const std::string kPluginLibrary = FERROVANE_LV2_BUNDLE "/" FERROVANE_LV2_BINARY;
const std::string kUiLibrary = FERROVANE_LV2_BUNDLE "/" FERROVANE_LV2_UI_BINARY;

TEST(Lv2LibraryTest, DspLibraryNeedsOnlyTheRuntimes)
{
    // The sanitizers' runtimes come in with an instrumented build.
    const std::set<std::string> runtimes = {"libc.so.6",     "libm.so.6",    "libstdc++.so.6",
                                            "libgcc_s.so.1", "libasan.so.8", "libubsan.so.1"};
    const auto needed = neededLibraries(kPluginLibrary);
    ASSERT_TRUE(needed.has_value());
    EXPECT_FALSE(needed->empty());
    for (const std::string& library : *needed)
        EXPECT_TRUE(runtimes.count(library)) << kPluginLibrary << " needs " << library;
}

TEST(Lv2LibraryTest, EachLibraryExportsItsDescriptorOnly)
{
    EXPECT_EQ(exportedSymbols(kPluginLibrary), std::vector<std::string>{"lv2_descriptor"});
    EXPECT_EQ(exportedSymbols(kUiLibrary), std::vector<std::string>{"lv2ui_descriptor"});
}

TEST(Lv2LibraryTest, DspLibraryLoadsAndGivesThePlugins)
{
    void* library = ::dlopen(kPluginLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(library, "lv2_descriptor"));
    ASSERT_NE(entry, nullptr);
    for (std::uint32_t i = 0; i < std::size(lv2::kVariants); ++i)
    {
        const LV2_Descriptor* descriptor = entry(i);
        ASSERT_NE(descriptor, nullptr) << i;
        EXPECT_STREQ(descriptor->URI, lv2::kVariants[i]->uri);
    }
    EXPECT_EQ(entry(std::size(lv2::kVariants)), nullptr);
    ::dlclose(library);
}

} // namespace
} // namespace ferrovane::test
