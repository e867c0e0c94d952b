// The built bundle, loaded with the host side exactly as a host loads it.
#pragma once

#include "hosting/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The built bundle, or the one that FERROVANE_TEST_BUNDLE names: the
// installer's test runs these tests on the bundle it installed.
inline const std::string kBundlePath = []
{
    const char* installed = std::getenv("FERROVANE_TEST_BUNDLE");
    return std::string(installed != nullptr && *installed ? installed : FERROVANE_BUNDLE);
}();

class LoadedBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        module = Steinberg::Vst::Hosting::Module::load(kBundlePath, error);
        ASSERT_NE(module, nullptr) << error;
    }

    void TearDown() override
    {
        if (module)
        {
            std::string error;
            EXPECT_TRUE(module->unload(error)) << error;
        }
    }

    std::unique_ptr<Steinberg::Vst::Hosting::Module> module;
};
