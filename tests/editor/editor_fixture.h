// A QTZ_Controller with a recording component handler, the test images as
// the module's resources, and its editor view made as a host makes it.
#pragma once

#include "test_images.h"

#include "base/smartpointer.h"
#include "controller/qtz_controller.h"
#include "editor/qtz_editor_view.h"
#include "hosting/hostapplication.h"
#include "support/component_handler_recorder.h"
#include "vstgui/linux/linuxresources.h"

#include <gtest/gtest.h>

namespace ferrovane::test
{

namespace vst = Steinberg::Vst;

class EditorFixture : public ::testing::Test
{
protected:
    template <class T>
    using IPtr = Steinberg::IPtr<T>;

    void SetUp() override
    {
        VSTGUI::setResourcesFolder(images.path());
        IPtr<vst::QTZ_Controller> created = Steinberg::owned(new vst::QTZ_Controller);
        controller = created;
        ASSERT_EQ(controller->initialize(host->unknownCast()), Steinberg::kResultOk);
        ASSERT_EQ(controller->setComponentHandler(handler), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        controller->terminate();
        VSTGUI::setResourcesFolder(std::string());
    }

    // A new editor view, from createView as a host asks for it.
    IPtr<vst::QTZ_EditorView> createEditor()
    {
        Steinberg::IPlugView* view = controller->createView("editor");
        EXPECT_NE(view, nullptr);
        return Steinberg::owned(dynamic_cast<vst::QTZ_EditorView*>(view));
    }

    TestImageFolder images;
    IPtr<vst::Hosting::HostApplication> host = Steinberg::owned(new vst::Hosting::HostApplication);
    IPtr<vst::Hosting::ComponentHandlerRecorder> handler =
        Steinberg::owned(new vst::Hosting::ComponentHandlerRecorder);
    IPtr<vst::QTZ_Controller> controller;
};

} // namespace ferrovane::test
