// A QTZ_Controller created and initialized as a host does, reached through
// its interfaces.
#pragma once

#include "controller/qtz_controller.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "hosting/hostapplication.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <string>

namespace Steinberg::Vst
{

inline std::u16string text16(const TChar* s, int32 maxUnits = kString128Units)
{
    return std::u16string(s, static_cast<size_t>(strnlen16(s, maxUnits)));
}

class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IPtr<QTZ_Controller> created = owned(new QTZ_Controller);
        object = created.get();
        controller = FUnknownPtr<IEditController>(created->unknownCast());
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
    }
    void TearDown() override
    {
        if (controller)
        {
            EXPECT_EQ(controller->terminate(), kResultOk);
        }
    }

    std::u16string show(ParamID id, ParamValue value)
    {
        String128 s;
        std::fill(std::begin(s), std::end(s), u'#');
        EXPECT_EQ(controller->getParamStringByValue(id, value, s), kResultOk);
        return text16(s);
    }

    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    // Kept alive by `controller`, the host's reference.
    QTZ_Controller* object = nullptr;
    FUnknownPtr<IEditController> controller;
};

} // namespace Steinberg::Vst
