// The built bundle as files: its layout, its export list and the
// moduleinfo.json that hosts may read instead of loading it.
#include "loaded_bundle.h"

#include "base/fuid.h"
#include "base/smartpointer.h"
#include "elf_dynamic.h"
#include "json_value.h"

#include <cairo.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace Steinberg;
using namespace Steinberg::Vst::Hosting;

namespace
{

bool isDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <std::size_t N>
std::string text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

TEST(BundleLayoutTest, LibraryAndResourcesWhereHostsLook)
{
    EXPECT_EQ(bundleLibraryPath(kBundlePath),
              kBundlePath + "/Contents/x86_64-linux/QTZ_Clipper.so");
    EXPECT_TRUE(isDirectory(kBundlePath + "/Contents/Resources"));
}

TEST(BundleLayoutTest, ExportsOnlyTheThreeEntryPoints)
{
    auto symbols = exportedSymbols(bundleLibraryPath(kBundlePath));
    ASSERT_TRUE(symbols.has_value());
    EXPECT_EQ(*symbols,
              (std::vector<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

class ModuleInfoTest : public LoadedBundle
{
protected:
    void SetUp() override
    {
        LoadedBundle::SetUp();
        std::string error;
        auto parsed =
            parseJson(readFile(kBundlePath + "/Contents/Resources/moduleinfo.json"), error);
        ASSERT_TRUE(parsed.has_value()) << error;
        info = *parsed;
    }

    JsonValue info;
};

const JsonValue& member(const JsonValue& object, const std::string& key)
{
    static const JsonValue missing;
    const JsonValue* value = object.find(key);
    EXPECT_NE(value, nullptr) << key;
    return value != nullptr ? *value : missing;
}

// Every key that the SDK's reader requires is there, and nothing else.
TEST_F(ModuleInfoTest, HasTheKeysHostsRequire)
{
    EXPECT_EQ(info.keys(),
              (std::vector<std::string>{"Name", "Version", "Factory Info", "Classes"}));
    EXPECT_EQ(member(info, "Name").text, "QTZ_Clipper");
    EXPECT_EQ(member(info, "Version").text, "1.0.0.0");
    const JsonValue& factory = member(info, "Factory Info");
    EXPECT_EQ(factory.keys(), (std::vector<std::string>{"Vendor", "URL", "E-Mail", "Flags"}));
    EXPECT_EQ(
        member(factory, "Flags").keys(),
        (std::vector<std::string>{"Unicode", "Classes Discardable", "Component Non Discardable"}));
    std::vector<std::string> keys{"CID",        "Category",   "Name",           "Vendor",
                                  "Version",    "SDKVersion", "Sub Categories", "Class Flags",
                                  "Cardinality"};
    for (const JsonValue& entry : member(info, "Classes").items)
    {
        // The component class also names the editor's snapshots.
        std::vector<std::string> expected = keys;
        if (member(entry, "Category").text == "Audio Module Class")
            expected.push_back("Snapshots");
        EXPECT_EQ(entry.keys(), expected);
    }
}

// What hosts show in their plug-in browsers: the editor at its size and at
// twice its size, in files of the bundle named after the component class,
// each path relative to the bundle's root.
TEST_F(ModuleInfoTest, TheComponentClassListsTheEditorsSnapshots)
{
    const JsonValue& component = member(info, "Classes").items.at(0);
    const std::string cid = member(component, "CID").text;
    const JsonValue& snapshots = member(component, "Snapshots");
    ASSERT_EQ(snapshots.items.size(), 2u);
    const struct
    {
        double scale;
        std::string path;
    } expected[] = {{1, "Contents/Resources/Snapshots/" + cid + "_snapshot.png"},
                    {2, "Contents/Resources/Snapshots/" + cid + "_snapshot_2.0x.png"}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const JsonValue& entry = snapshots.items[i];
        EXPECT_EQ(entry.keys(), (std::vector<std::string>{"Scale Factor", "Path"}));
        EXPECT_EQ(member(entry, "Scale Factor").number, expected[i].scale);
        EXPECT_EQ(member(entry, "Path").text, expected[i].path);
        cairo_surface_t* picture = cairo_image_surface_create_from_png(
            (kBundlePath + "/" + member(entry, "Path").text).c_str());
        EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << expected[i].path;
        EXPECT_EQ(cairo_image_surface_get_width(picture), 169 * expected[i].scale);
        EXPECT_EQ(cairo_image_surface_get_height(picture), 133 * expected[i].scale);
        cairo_surface_destroy(picture);
    }
}

// The file says what the loaded factory says.
TEST_F(ModuleInfoTest, AgreesWithTheFactory)
{
    FUnknownPtr<IPluginFactory2> factory(module->getFactory());
    ASSERT_TRUE(factory);

    PFactoryInfo factoryInfo;
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    const JsonValue& jsonFactory = member(info, "Factory Info");
    EXPECT_EQ(member(jsonFactory, "Vendor").text, text(factoryInfo.vendor));
    EXPECT_EQ(member(jsonFactory, "URL").text, text(factoryInfo.url));
    EXPECT_EQ(member(jsonFactory, "E-Mail").text, text(factoryInfo.email));
    const JsonValue& flags = member(jsonFactory, "Flags");
    EXPECT_EQ(member(flags, "Unicode").boolean, (factoryInfo.flags & PFactoryInfo::kUnicode) != 0);
    EXPECT_EQ(member(flags, "Classes Discardable").boolean,
              (factoryInfo.flags & PFactoryInfo::kClassesDiscardable) != 0);
    EXPECT_EQ(member(flags, "Component Non Discardable").boolean,
              (factoryInfo.flags & PFactoryInfo::kComponentNonDiscardable) != 0);

    const JsonValue& classes = member(info, "Classes");
    ASSERT_EQ(classes.items.size(), static_cast<std::size_t>(factory->countClasses()));
    for (int32 index = 0; index < factory->countClasses(); ++index)
    {
        PClassInfo2 entry;
        ASSERT_EQ(factory->getClassInfo2(index, &entry), kResultOk);
        const JsonValue& json = classes.items[static_cast<std::size_t>(index)];
        SCOPED_TRACE(text(entry.name));
        char cid[33];
        FUID(entry.cid).toString(cid);
        EXPECT_EQ(member(json, "CID").text, cid);
        EXPECT_EQ(member(json, "Category").text, text(entry.category));
        EXPECT_EQ(member(json, "Name").text, text(entry.name));
        // An empty class vendor is the factory's, as hosts read it.
        const std::string vendor =
            text(entry.vendor).empty() ? text(factoryInfo.vendor) : text(entry.vendor);
        EXPECT_EQ(member(json, "Vendor").text, vendor);
        EXPECT_EQ(member(json, "Version").text, text(entry.version));
        EXPECT_EQ(member(json, "SDKVersion").text, text(entry.sdkVersion));
        EXPECT_EQ(member(json, "Class Flags").number, entry.classFlags);
        EXPECT_EQ(member(json, "Cardinality").number, entry.cardinality);
        std::string joined;
        for (const JsonValue& sub : member(json, "Sub Categories").items)
            joined += (joined.empty() ? "" : "|") + sub.text;
        EXPECT_EQ(joined, text(entry.subCategories));
    }
}

} // namespace
