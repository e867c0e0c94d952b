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

// Every way a bundle can be broken gives its own reason (naming the file in
// the bundle it concerns; the caller names the bundle), and whatever was
// done is undone in reverse.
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
        {"Missing.vst3", "it does not exist", {}},
        {"Working.vst3" + arch + "Working.so", "it is not a folder, as a bundle is", {}},
        {"NoSuffix", "its name does not end in .vst3, as a bundle's does", {}},
        {"Empty.vst3",
         "it has no library for this architecture (Contents/x86_64-linux/Empty.so is missing)",
         {}},
        {"Garbage.vst3", "its library Contents/x86_64-linux/Garbage.so does not load: ", {}},
        {"NoEntry.vst3",
         "its library Contents/x86_64-linux/NoEntry.so does not export ModuleEntry",
         {"unloaded"}},
        {"NoExit.vst3",
         "its library Contents/x86_64-linux/NoExit.so does not export ModuleExit",
         {"unloaded"}},
        {"NoFactory.vst3",
         "its library Contents/x86_64-linux/NoFactory.so does not export GetPluginFactory",
         {"unloaded"}},
        {"EntryFails.vst3",
         "the ModuleEntry of Contents/x86_64-linux/EntryFails.so returned false",
         {"entry", "unloaded"}},
        {"NullFactory.vst3",
         "the GetPluginFactory of Contents/x86_64-linux/NullFactory.so returned no factory",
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
    const std::string lead = "Garbage.so does not load: ";
    ASSERT_NE(error.find(lead), std::string::npos) << error;
    EXPECT_GT(error.size(), error.find(lead) + lead.size()) << error;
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
