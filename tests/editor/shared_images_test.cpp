// The decoded images that bitmaps share: one per resource while any bitmap
// holds it, freed with the last, decoded afresh once the resources are
// looked up elsewhere; and the same one for editors opened on several
// threads at once.
#include "image_folder_test.h"
#include "test_images.h"

#include "editor/largest_image.h"

#include "vstgui/cbitmap.h"
#include "vstgui/imagebounds.h"
#include "vstgui/linux/linuxresources.h"
#include "vstgui/sharedimages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace VSTGUI;
using Image = std::shared_ptr<const IPlatformBitmap>;

class SharedImagesTest : public ImageFolderTest
{
};

TEST_F(SharedImagesTest, OneImageAResourceWhileABitmapHoldsIt)
{
    Image knob = sharedImage("driver_knob.png");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(sharedImage("DRIVER_KNOB.PNG"), knob);
    EXPECT_NE(sharedImage("HQ_button.png"), knob);
    EXPECT_EQ(sharedImage("missing.png"), nullptr);
    EXPECT_EQ(sharedImage(nullptr), nullptr);

    // A bitmap holds its image; with the last holder it goes.
    const std::weak_ptr<const IPlatformBitmap> watched = knob;
    CBitmap* bitmap = new CBitmap("driver_knob.png");
    knob.reset();
    EXPECT_FALSE(watched.expired());
    bitmap->forget();
    EXPECT_TRUE(watched.expired());
}

TEST_F(SharedImagesTest, ResourcesLookedUpElsewhereAreDecodedAfresh)
{
    const Image before = sharedImage("vst_background.bmp");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getWidth(), layout::kPanelWidth);
    TestImageFolder other;
    other.write("VST_BACKGROUND.BMP", encodeBmp(5, 3, &backgroundColour));
    setResourcesFolder(other.path());
    const Image after = sharedImage("vst_background.bmp");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getWidth(), 5);
    // The same folder again is a new lookup too.
    setResourcesFolder(other.path());
    EXPECT_NE(sharedImage("vst_background.bmp"), after);
}

// Hosts that open editors on threads of their own: every thread gets the
// one image (each holds it until all have asked).
TEST_F(SharedImagesTest, ThreadsAskingAtOnceShareOneImage)
{
    constexpr int kThreads = 8;
    std::vector<Image> got(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&, i]
            {
                --waiting;
                while (waiting.load() > 0)
                    std::this_thread::yield();
                got[i] = sharedImage(i % 2 == 0 ? "driver_knob.png" : "Driver_Knob.png");
            });
    for (std::thread& t : threads)
        t.join();
    ASSERT_NE(got[0], nullptr);
    for (const Image& image : got)
        EXPECT_EQ(image, got[0]);
}

} // namespace
} // namespace ferrovane::test
