// A test whose toolkit loads the editor's images from a fresh folder of
// stand-ins (test_images.h), with the editor's own image bound.
#pragma once

#include "test_images.h"

#include "editor/largest_image.h"

#include "vstgui/imagebounds.h"
#include "vstgui/linux/linuxresources.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrovane::test
{

class ImageFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VSTGUI::setLargestImage(kLargestEditorImage);
        VSTGUI::setResourcesFolder(images.path());
    }
    void TearDown() override { VSTGUI::setResourcesFolder(std::string()); }

    TestImageFolder images;
};

} // namespace ferrovane::test
