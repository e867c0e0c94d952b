// Small stand-ins for the editor's three images, with the stored names and
// the geometry of the real ones at every shipped display scale, written into
// a temporary folder that the toolkit then loads from. Each knob frame has
// its own colour, so that a picture tells which frame is shown, and each
// scale's background its own blue, so that it tells which scale's images.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ferrovane::test
{

inline constexpr int kKnobSide = 49;
inline constexpr int kKnobFrames = 63;
inline constexpr int kSwitchSide = 18;
inline constexpr int kBackgroundWidth = 169;
inline constexpr int kBackgroundHeight = 133;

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

// A fresh folder holding the three images; removed again on destruction.
class TestImageFolder
{
public:
    TestImageFolder();
    ~TestImageFolder();
    TestImageFolder(const TestImageFolder&) = delete;
    TestImageFolder& operator=(const TestImageFolder&) = delete;

    // Ends in '/'.
    const std::string& path() const { return folder; }
    // Writes `bytes` as a file of the folder.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string folder;
};

// A 24-bit bottom-up Windows bitmap of the given pixels (0xRRGGBB, rows from the top).
std::string encodeBmp(int width, int height,
                      const std::function<std::uint32_t(int x, int y)>& pixel);

} // namespace ferrovane::test
