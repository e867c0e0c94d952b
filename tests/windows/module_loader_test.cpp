// The host side's Windows module loader against small modules that differ
// in one way each: what loads, what is refused with which reason, and which
// entry and exit calls the module gets.
#include "hosting/module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> events;

} // namespace

// Called by the test modules.
extern "C" __declspec(dllexport) void hostingTestRecord(const char* event)
{
    events.push_back(event);
}

namespace
{

using Steinberg::Vst::Hosting::Module;

const std::string kModules = TEST_MODULES;

std::unique_ptr<Module> load(const std::string& name, std::string& error)
{
    events.clear();
    return Module::load(kModules + "/" + name, error);
}

TEST(WindowsModuleLoaderTest, LoadsASingleFileAndABundleAndUnloadsThem)
{
    for (const char* name : {"Working.vst3", "Bundle.vst3"})
    {
        SCOPED_TRACE(name);
        std::string error;
        std::unique_ptr<Module> module = load(name, error);
        ASSERT_NE(module, nullptr) << error;
        EXPECT_NE(module->getFactory(), nullptr);
        EXPECT_TRUE(module->unload(error)) << error;
        EXPECT_EQ(events, (std::vector<std::string>{"InitDll", "factory destroyed", "ExitDll"}));
    }
}

TEST(WindowsModuleLoaderTest, InitAndExitAreOptional)
{
    std::string error;
    std::unique_ptr<Module> module = load("NoInitExit.vst3", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_TRUE(module->unload(error)) << error;
    EXPECT_EQ(events, (std::vector<std::string>{"factory destroyed"}));
}

TEST(WindowsModuleLoaderTest, RefusalsSayWhyAndUndoWhatWasDone)
{
    struct Case
    {
        const char* name;
        std::string error;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"Missing.vst3", "it does not exist", {}},
        {"NoSuffix", "its name does not end in .vst3, as a module's does", {}},
        {"Empty.vst3",
         "it has no library for this architecture (Contents/" +
             std::string(sizeof(void*) == 8 ? "x86_64-win" : "x86-win") + "/Empty.vst3 is missing)",
         {}},
        {"Garbage.vst3", "its library Garbage.vst3 does not load: Windows error 193", {}},
        {"NoFactory.vst3", "its library NoFactory.vst3 does not export GetPluginFactory", {}},
        {"InitFails.vst3", "the InitDll of InitFails.vst3 returned false", {"InitDll"}},
        {"NullFactory.vst3",
         "the GetPluginFactory of NullFactory.vst3 returned no factory",
         {"InitDll", "ExitDll"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(load(c.name, error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(events, c.events);
    }
}

TEST(WindowsModuleLoaderTest, AFailingExitIsReportedAndTheLibraryClosedAllTheSame)
{
    std::string error;
    std::unique_ptr<Module> module = load("ExitFails.vst3", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_FALSE(module->unload(error));
    EXPECT_EQ(error, "ExitDll of " + module->getLibraryPath() + " returned false");
    EXPECT_TRUE(module->unload(error)) << "a second unload does nothing";
}

} // namespace
