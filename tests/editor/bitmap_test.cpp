// Bitmaps loaded by resource name from the resources folder: names without
// regard to case, PNG and Windows bitmaps, and 0 x 0 for anything else.
#include "image_folder_test.h"
#include "test_images.h"

#include "editor/largest_image.h"

#include "vstgui/bmpdecoder.h"
#include "vstgui/cbitmap.h"
#include "vstgui/imagebounds.h"
#include "vstgui/linux/linuxresources.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrovane::test
{
namespace
{

using namespace VSTGUI;

constexpr CCoord kKnobWidth = layout::kKnobSize;
constexpr CCoord kKnobHeight = layout::kKnobSize * layout::kKnobFrames;

class BitmapTest : public ImageFolderTest
{
};

TEST_F(BitmapTest, LoadNamesFindTheStoredNamesWhateverTheCase)
{
    const struct
    {
        const char* name;
        CCoord width, height;
    } cases[] = {
        {"driver_knob.png", kKnobWidth, kKnobHeight},
        {"DRIVER_KNOB.PNG", kKnobWidth, kKnobHeight},
        {"HQ_button.png", layout::kSwitchSize, layout::kSwitchSize * layout::kSwitchFrames},
        {"vst_background.bmp", layout::kPanelWidth, layout::kPanelHeight},
        {"Vst_Background.Bmp", layout::kPanelWidth, layout::kPanelHeight},
        {"missing.png", 0, 0},
        {"", 0, 0},
        {"..", 0, 0},
        {"driver_knob", 0, 0},
    };
    for (const auto& c : cases)
    {
        CBitmap* bitmap = new CBitmap(c.name);
        EXPECT_EQ(bitmap->getWidth(), c.width) << c.name;
        EXPECT_EQ(bitmap->getHeight(), c.height) << c.name;
        bitmap->forget();
    }
    CBitmap nothing(nullptr);
    EXPECT_EQ(nothing.getWidth(), 0);
}

// Drawing at a display scale takes the image made for the nearest scale at
// or above it, the largest beyond them all; the size stays the 1x image's.
TEST_F(BitmapTest, ADisplayScaleChoosesTheNearestImageAtOrAboveIt)
{
    images.addScaledImages(3);
    CBitmap bitmap("driver_knob.png");
    EXPECT_TRUE(bitmap.addScaledImage("driver_knob_1.5x.png", 1.5));
    EXPECT_TRUE(bitmap.addScaledImage("driver_knob_3x.png", 3.0));
    EXPECT_TRUE(bitmap.addScaledImage("driver_knob_2x.png", 2.0));
    EXPECT_FALSE(bitmap.addScaledImage("missing.png", 2.5));
    EXPECT_FALSE(bitmap.addScaledImage("driver_knob_2x.png", 1.0));
    EXPECT_EQ(bitmap.getWidth(), kKnobWidth);
    EXPECT_EQ(bitmap.getHeight(), kKnobHeight);
    const struct
    {
        double factor, image;
    } cases[] = {{0.5, 1}, {1, 1},   {1.25, 1.5}, {1.5, 1.5}, {1.75, 2},
                 {2, 2},   {2.5, 3}, {3, 3},      {4, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.imageScaleFor(c.factor), c.image) << c.factor;

    CBitmap missing("missing.png");
    EXPECT_FALSE(missing.addScaledImage("driver_knob_2x.png", 2.0));
    EXPECT_EQ(missing.getWidth(), 0);
}

// A picture for a scale is decoded when a drawing first needs it; one whose
// header passes but whose data does not decode gives way to the next one
// that the rule allows.
TEST_F(BitmapTest, AScaledPictureThatFailsToDecodeGivesWayToTheNext)
{
    images.addScaledImages(3);
    using namespace std::string_literals;
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x31\0\0\x0c\x0f\x08\x06"s;
    images.write("broken_2x.png", png + std::string(40, '\x55'));
    CBitmap bitmap("driver_knob.png");
    EXPECT_TRUE(bitmap.addScaledImage("broken_2x.png", 2.0));
    EXPECT_TRUE(bitmap.addScaledImage("driver_knob_3x.png", 3.0));
    EXPECT_EQ(bitmap.imageScaleFor(2.0), 3.0);
    EXPECT_EQ(bitmap.imageScaleFor(1.5), 3.0);
    EXPECT_EQ(bitmap.imageScaleFor(1.0), 1.0);
}

TEST_F(BitmapTest, WithoutAFolderNothingLoads)
{
    setResourcesFolder(std::string());
    CBitmap bitmap("driver_knob.png");
    EXPECT_FALSE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getHeight(), 0);
}

TEST_F(BitmapTest, UndecodableBytesGiveAnEmptyBitmap)
{
    const std::string bmp = encodeBmp(5, 3, &backgroundColour);
    images.write("truncated.png", "\x89PNG\r\n\x1a\nxxxx");
    images.write("truncated.bmp", bmp.substr(0, bmp.size() - 1));
    images.write("text.bmp", "not an image at all, not even a header of one");
    for (const char* name : {"truncated.png", "truncated.bmp", "text.bmp"})
    {
        CBitmap bitmap(name);
        EXPECT_EQ(bitmap.getWidth(), 0) << name;
        EXPECT_EQ(bitmap.getHeight(), 0) << name;
    }
}

// Images up to the bounds load, whether PNG or Windows bitmap; one pixel more
// either way, or a PNG whose first chunk is not its header, gives an empty
// bitmap as bytes that do not decode do.
TEST_F(BitmapTest, ImagesBeyondTheBoundsAreRefused)
{
    constexpr int kLargest = static_cast<int>(kLargestImageScale);
    const struct
    {
        int width, height;
        bool loads;
    } cases[] = {
        {kLargestEditorImage.width, 1, true},
        {kLargestEditorImage.width + 1, 1, false},
        {1, kLargestEditorImage.height, true},
        {1, kLargestEditorImage.height + 1, false},
        {kLargest * layout::kPanelWidth, kLargest * layout::kPanelHeight, true},
        {kLargest * layout::kKnobSize, kLargest * layout::kKnobSize * layout::kKnobFrames, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        images.write("big.png", encodeBlankPng(c.width, c.height));
        images.write("big.bmp", encodeBmp(c.width, c.height, &backgroundColour));
        for (const char* name : {"big.png", "big.bmp"})
        {
            CBitmap bitmap(name);
            EXPECT_EQ(bitmap.isLoaded(), c.loads) << name;
            EXPECT_EQ(bitmap.getWidth(), c.loads ? c.width : 0) << name;
        }
    }
    std::string headerless = encodeBlankPng(4, 4);
    headerless.replace(12, 4, "IHDX");
    images.write("headerless.png", headerless);
    EXPECT_FALSE(CBitmap("headerless.png").isLoaded());
}

TEST(BmpDecoder, DecodesRowsBottomUpAndTopDown)
{
    std::string bytes = encodeBmp(5, 3, &backgroundColour);
    DecodedImage image;
    ASSERT_TRUE(
        decodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixels[y * 5 + x], 0xFF000000u | backgroundColour(x, y));

    // A negative height stores the top row first: the same bytes read upside down.
    bytes[22] = static_cast<char>(-3);
    bytes[23] = bytes[24] = bytes[25] = static_cast<char>(0xFF);
    ASSERT_TRUE(
        decodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image));
    EXPECT_EQ(image.pixels[0], 0xFF000000u | backgroundColour(0, 2));
}

TEST(BmpDecoder, RefusesWhatItCannotReadSafely)
{
    const std::string good = encodeBmp(4, 4, &backgroundColour);
    const auto patched = [&good](size_t at, std::initializer_list<unsigned char> values)
    {
        std::string bytes = good;
        for (unsigned char v : values)
            bytes[at++] = static_cast<char>(v);
        return bytes;
    };
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no signature", patched(0, {'X', 'M'})},
        {"header only", good.substr(0, 54)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"pixels beyond the end", patched(10, {0xF0, 0xFF, 0xFF, 0x7F})},
        {"8 bits per pixel", patched(28, {8, 0})},
        {"compressed", patched(30, {1, 0, 0, 0})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"negative width", patched(18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge height", patched(22, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"most negative height", patched(22, {0, 0, 0, 0x80})},
        {"two planes", patched(26, {2, 0})},
    };
    for (const auto& c : cases)
    {
        DecodedImage image;
        image.width = 77;
        EXPECT_FALSE(decodeBmp(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                               c.bytes.size(), image))
            << c.what;
        EXPECT_EQ(image.width, 77) << c.what;
    }
    DecodedImage image;
    EXPECT_FALSE(decodeBmp(nullptr, 100, image));
}

} // namespace
} // namespace ferrovane::test
