// Which container an output is written in for the audio it is to hold: WAV
// becomes RF64 when it may outgrow 4 GiB, AIFF is refused, and the 64-bit
// types take anything.

#include "audio/file_formats.h"

#include <gtest/gtest.h>

#include <optional>

namespace ferrovane::host
{
namespace
{

struct FitCase
{
    const char* extension;
    std::optional<std::uint64_t> audioBytes;
    SizeFit expected;
};

constexpr std::uint64_t kLimit = 0xFFFFFFFFu - kHeaderAllowance;

TEST(SizeFit, ByTypeAndSize)
{
    const std::optional<std::uint64_t> unknown;
    const FitCase cases[] = {
        {"wav", 1ull << 30, SizeFit::fits},        {"wav", kLimit, SizeFit::fits},
        {"wav", kLimit + 1, SizeFit::largeFormat}, {"wav", 5ull << 30, SizeFit::largeFormat},
        {"wav", unknown, SizeFit::largeFormat},    {"aiff", kLimit, SizeFit::fits},
        {"aiff", kLimit + 1, SizeFit::tooLarge},   {"aiff", unknown, SizeFit::watch},
        {"au", 5ull << 30, SizeFit::fits},         {"w64", 1ull << 40, SizeFit::fits},
        {"caf", unknown, SizeFit::fits},           {"flac", 1ull << 40, SizeFit::fits},
        {"ogg", unknown, SizeFit::fits},
    };
    for (const FitCase& test : cases)
    {
        const FileType* type = fileTypeForExtension(test.extension);
        ASSERT_NE(type, nullptr) << test.extension;
        EXPECT_EQ(sizeFit(*type, test.audioBytes), test.expected)
            << test.extension << " " << test.audioBytes.value_or(0);
    }
}

} // namespace
} // namespace ferrovane::host
