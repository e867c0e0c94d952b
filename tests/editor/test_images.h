// Small stand-ins for the editor's three images, with the stored names and
// the geometry of the real ones (at the shipped display scales), written into
// a temporary folder that the toolkit then loads from. Each knob frame has
// its own colour, so that a picture tells which frame is shown, and each
// scale's background its own blue, so that it tells which scale's images.
#pragma once

#include "editor/editor_layout.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ferrovane::test
{

// The colour (0xRRGGBB) inside the cap of knob frame `k`, and of the
// switch frames; the corners outside the cap's circle are transparent.
std::uint32_t knobColour(int frame);
inline constexpr std::uint32_t kSwitchOff = 0x808080;
inline constexpr std::uint32_t kSwitchOn = 0xFF2010;
// The background at (x, y) of its image at scale 1, and at the image of the
// shipped scale with index `scaleIndex` (of ferrovane::kImageScales).
std::uint32_t backgroundColour(int x, int y);
std::uint32_t scaledBackgroundColour(int x, int y, int scaleIndex);
// Whether (x, y) of a square frame of `side` pixels lies on its cap.
bool onCap(int x, int y, int side);

// A fresh folder holding the three images at scale 1; removed again on
// destruction.
class TestImageFolder
{
public:
    TestImageFolder();
    ~TestImageFolder();
    TestImageFolder(const TestImageFolder&) = delete;
    TestImageFolder& operator=(const TestImageFolder&) = delete;

    // Ends in '/'.
    const std::string& path() const { return folder; }
    // Adds the images of the shipped scales with index 1 to `lastIndex`
    // (the larger strips take a while to write, so only tests of the scales
    // ask for them).
    void addScaledImages(int lastIndex) const;
    // Writes `bytes` as a file of the folder.
    void write(const std::string& name, const std::string& bytes) const;

private:
    void writeImages(int scaleIndex) const;

    std::string folder;
};

// A 24-bit bottom-up Windows bitmap of the given pixels (0xRRGGBB, rows from the top).
std::string encodeBmp(int width, int height,
                      const std::function<std::uint32_t(int x, int y)>& pixel);

// A PNG of the given size whose pixels are all transparent black, deflated
// as tightly as zlib can: a 16000 x 16000 image takes about 1 MB.
std::string encodeBlankPng(int width, int height);

} // namespace ferrovane::test
