// Loading bundles as a Linux host does, with test bundles that work or are
// broken in one way each.
#include "hosting/module.h"

#include "pluginterfaces/base/ftypes.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst::Hosting;

namespace
{

struct Event
{
    std::string name;
    const void* detail;
};
std::vector<Event> events;

std::vector<std::string> eventNames()
{
    std::vector<std::string> names;
    for (const Event& e : events)
        names.push_back(e.name);
    return names;
}

std::string bundle(const std::string& name)
{
    return std::string(TEST_BUNDLES) + "/" + name;
}

bool isStillLoaded(const std::string& library)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { events.clear(); }
};

} // namespace

// The test bundles report every call they get here.
extern "C" SMTG_EXPORT_SYMBOL void hostingTestRecord(const char* event, const void* detail)
{
    events.push_back({event, detail});
}

namespace
{

TEST_F(ModuleTest, LibraryPathFollowsTheBundleName)
{
    EXPECT_EQ(bundleLibraryPath("/x/My.vst3"), "/x/My.vst3/Contents/x86_64-linux/My.so");
    EXPECT_EQ(bundleLibraryPath("/x/My.vst3//"), "/x/My.vst3/Contents/x86_64-linux/My.so");
}

TEST_F(ModuleTest, LoadsAndUnloadsInTheHostsOrder)
{
    std::string error;
    std::unique_ptr<Module> module = Module::load(bundle("Working.vst3"), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"entry", "factory"}));
    EXPECT_EQ(events[0].detail, module->getHandle());
    ASSERT_NE(module->getFactory(), nullptr);
    EXPECT_EQ(module->getFactory()->countClasses(), 0);
    const std::string library = module->getLibraryPath();
    EXPECT_EQ(library, bundleLibraryPath(bundle("Working.vst3")));

    events.clear();
    ASSERT_TRUE(module->unload(error)) << error;
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"factory destroyed", "exit", "unloaded"}));
    EXPECT_FALSE(isStillLoaded(library));
    EXPECT_EQ(module->getFactory(), nullptr);
    EXPECT_EQ(module->callGetPluginFactory(), nullptr);
    EXPECT_TRUE(module->unload(error));
}

TEST_F(ModuleTest, FactoryReferencesAreTheCallers)
{
    std::string error;
    std::unique_ptr<Module> module = Module::load(bundle("Working.vst3"), error);
    ASSERT_NE(module, nullptr) << error;
    IPluginFactory* second = module->callGetPluginFactory();
    ASSERT_NE(second, nullptr);
    module->releaseFactory();
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"entry", "factory", "factory", "factory destroyed"}));
    events.clear();
    EXPECT_EQ(second->release(), 0u);
    module.reset();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"factory destroyed", "exit", "unloaded"}));
}

TEST_F(ModuleTest, PathMayEndWithASlash)
{
    std::string error;
    EXPECT_NE(Module::load(bundle("Working.vst3/"), error), nullptr) << error;
}

// Every way a bundle can be broken gives its own message naming the file,
// and whatever was done is undone in reverse.
TEST_F(ModuleTest, BrokenBundlesAreRefusedWithTheReason)
{
    struct Case
    {
        std::string bundle;
        std::string message;
        std::vector<std::string> calls;
    };
    const std::string arch = "/Contents/x86_64-linux/";
    const Case cases[] = {
        {"Missing.vst3", "bundle not found: " + bundle("Missing.vst3"), {}},
        {"Working.vst3" + arch + "Working.so",
         "not a bundle (a bundle is a folder): " + bundle("Working.vst3" + arch + "Working.so"),
         {}},
        {"NoSuffix",
         "not a VST 3 bundle (the folder name does not end in .vst3): " + bundle("NoSuffix"),
         {}},
        {"Empty.vst3",
         "bundle has no library for this architecture: " +
             bundle("Empty.vst3" + arch + "Empty.so") + " is missing",
         {}},
        {"Garbage.vst3", "cannot load " + bundle("Garbage.vst3" + arch + "Garbage.so") + ": ", {}},
        {"NoEntry.vst3",
         bundle("NoEntry.vst3" + arch + "NoEntry.so") + " does not export ModuleEntry",
         {"unloaded"}},
        {"NoExit.vst3",
         bundle("NoExit.vst3" + arch + "NoExit.so") + " does not export ModuleExit",
         {"unloaded"}},
        {"NoFactory.vst3",
         bundle("NoFactory.vst3" + arch + "NoFactory.so") + " does not export GetPluginFactory",
         {"unloaded"}},
        {"EntryFails.vst3",
         "ModuleEntry of " + bundle("EntryFails.vst3" + arch + "EntryFails.so") + " returned false",
         {"entry", "unloaded"}},
        {"NullFactory.vst3",
         "GetPluginFactory of " + bundle("NullFactory.vst3" + arch + "NullFactory.so") +
             " returned no factory",
         {"entry", "factory", "exit", "unloaded"}},
    };
    for (const Case& c : cases)
    {
        events.clear();
        std::string error;
        EXPECT_EQ(Module::load(bundle(c.bundle), error), nullptr) << c.bundle;
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.bundle;
        EXPECT_EQ(eventNames(), c.calls) << c.bundle;
    }
}

TEST_F(ModuleTest, DlopenFailureCarriesTheLoadersReason)
{
    std::string error;
    ASSERT_EQ(Module::load(bundle("Garbage.vst3"), error), nullptr);
    EXPECT_NE(error.find("Garbage.so: "), std::string::npos) << error;
    EXPECT_GT(error.size(), error.find("Garbage.so: ") + 12) << error;
}

TEST_F(ModuleTest, FailingModuleExitIsReportedAndTheLibraryClosedAnyway)
{
    std::string error;
    std::unique_ptr<Module> module = Module::load(bundle("ExitFails.vst3"), error);
    ASSERT_NE(module, nullptr) << error;
    const std::string library = module->getLibraryPath();
    EXPECT_FALSE(module->unload(error));
    EXPECT_EQ(error, "ModuleExit of " + library + " returned false");
    EXPECT_FALSE(isStillLoaded(library));
}

} // namespace
