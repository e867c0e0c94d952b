// A private Xvfb for a whole test suite and, for each test, a host's parent
// window on it: the set-up that the tests of a real editor window share,
// whatever else their fixture (Base) holds. With XTest input at root
// coordinates and the parent's child windows.
#pragma once

#include "hosting/parentwindow.h"
#include "hosting/xvfbserver.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ferrovane::test
{

template <class Base = ::testing::Test>
class XvfbFixture : public Base
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        server = Steinberg::Vst::Hosting::XvfbServer::start(error);
        if (!server)
        {
            startError = error;
            return;
        }
        // Xvfb resets when its last client leaves, and refuses connections
        // meanwhile: one connection for the whole suite keeps it up between tests.
        keeper = xcb_connect(nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        if (keeper != nullptr)
            xcb_disconnect(keeper);
        keeper = nullptr;
        server.reset();
    }

    // A derived SetUp goes on only without a fatal failure here
    // (ASSERT_NO_FATAL_FAILURE).
    void SetUp() override
    {
        ASSERT_TRUE(server) << startError;
        Base::SetUp();
        baseSetUp = true;
        std::string error;
        parent = Steinberg::Vst::Hosting::ParentWindow::open(400, 300, error);
        ASSERT_TRUE(parent) << error;
    }
    void TearDown() override
    {
        if (baseSetUp)
            Base::TearDown();
        parent.reset();
    }

    xcb_connection_t* x() const { return parent->getConnection(); }

    // Returns once the server has taken every request sent before.
    void sync() const
    {
        std::free(xcb_get_input_focus_reply(x(), xcb_get_input_focus(x()), nullptr));
    }

    std::vector<xcb_window_t> children() const
    {
        auto tree = parent->queryChildren();
        if (!tree)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }

    // The parent's child when it has exactly one, else none.
    xcb_window_t onlyChild() const
    {
        const std::vector<xcb_window_t> windows = children();
        return windows.size() == 1 ? windows[0] : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    // An XTest event at (rootX, rootY) of the root window, taken by the
    // server when this returns; the editor sees it at its next events.
    void fakeInput(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0) const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x())).data;
        xcb_test_fake_input(x(), type, detail, XCB_CURRENT_TIME, screen->root, rootX, rootY, 0);
        sync();
    }

    static inline std::unique_ptr<Steinberg::Vst::Hosting::XvfbServer> server;
    static inline std::string startError;
    static inline xcb_connection_t* keeper = nullptr;
    std::unique_ptr<Steinberg::Vst::Hosting::ParentWindow> parent;

private:
    bool baseSetUp = false;
};

} // namespace ferrovane::test
