// Finding the bundle's Resources folder from the library's own path.
#include "module/bundle_resources.h"

#include <gtest/gtest.h>

using namespace ferrovane::bundle_resources;

namespace
{

TEST(BundleResourcesTest, ResourcesFolderBelongsToTheContentsFolder)
{
    struct Case
    {
        std::string library;
        std::string resources;
    };
    const Case cases[] = {
        {"/home/u/.vst3/QTZ_Clipper.vst3/Contents/x86_64-linux/QTZ_Clipper.so",
         "/home/u/.vst3/QTZ_Clipper.vst3/Contents/Resources/"},
        {"/a b/X.vst3/Contents/aarch64-linux/X.so", "/a b/X.vst3/Contents/Resources/"},
        // Not inside Contents/<arch>/: no resources.
        {"/usr/lib/QTZ_Clipper.so", ""},
        {"/x/Contents/QTZ_Clipper.so", ""},
        {"QTZ_Clipper.so", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourcesFolderFor(c.library), c.resources) << c.library;
}

TEST(BundleResourcesTest, NothingIsKnownBeforeModuleEntry)
{
    EXPECT_EQ(getModuleHandle(), nullptr);
    EXPECT_EQ(getResourcesFolder(), "");
}

} // namespace
