// The .vstpreset reader and writer on byte level: the layout other hosts
// read, and refusal of every damaged file before anything is taken from it.

#include "common/tool_error.h"
#include "plugin/preset_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ferrovane::host
{
namespace
{

const std::string kClassId = "A3247FF50774457584906710687690D6";

PresetContents sampleContents()
{
    return {kClassId,
            {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 1, 0, 0, 0},
            Bytes{0x00, 'H', 0x00, 'i', 0x00}};
}

std::int64_t int64At(const Bytes& file, std::size_t at)
{
    std::int64_t value = 0;
    std::memcpy(&value, file.data() + at, sizeof value); // little-endian host
    return value;
}

TEST(PresetFile, WritesTheLayoutThatHostsRead)
{
    const PresetContents contents = sampleContents();
    const Bytes file = encodePreset(contents);

    ASSERT_EQ(file.size(), 48u + 12u + 5u + 8u + 2u * 20u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "VST3");
    EXPECT_EQ(file[4], 1);
    EXPECT_EQ(file[5] | file[6] | file[7], 0);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 40), kClassId);
    const std::int64_t listOffset = int64At(file, 40);
    EXPECT_EQ(listOffset, 48 + 12 + 5);
    EXPECT_EQ(std::string(file.begin() + listOffset, file.begin() + listOffset + 4), "List");
    EXPECT_EQ(file[listOffset + 4], 2);

    const std::size_t comp = static_cast<std::size_t>(listOffset) + 8;
    EXPECT_EQ(std::string(file.begin() + comp, file.begin() + comp + 4), "Comp");
    EXPECT_EQ(int64At(file, comp + 4), 48);
    EXPECT_EQ(int64At(file, comp + 12), 12);
    const std::size_t cont = comp + 20;
    EXPECT_EQ(std::string(file.begin() + cont, file.begin() + cont + 4), "Cont");
    EXPECT_EQ(int64At(file, cont + 4), 60);
    EXPECT_EQ(int64At(file, cont + 12), 5);

    const PresetContents back = decodePreset(file, "test");
    EXPECT_EQ(back.classId, contents.classId);
    EXPECT_EQ(back.componentState, contents.componentState);
    EXPECT_EQ(back.controllerState, contents.controllerState);
}

TEST(PresetFile, ControllerChunkIsOptionalAndUnknownChunksAreSkipped)
{
    PresetContents contents = sampleContents();
    contents.controllerState.reset();
    Bytes file = encodePreset(contents);
    const PresetContents back = decodePreset(file, "test");
    EXPECT_EQ(back.componentState, contents.componentState);
    EXPECT_FALSE(back.controllerState);

    // Rename the only chunk: a file without component state is refused.
    const auto listOffset = static_cast<std::size_t>(int64At(file, 40));
    std::memcpy(file.data() + listOffset + 8, "Info", 4);
    EXPECT_THROW(decodePreset(file, "test"), ToolError);
}

TEST(PresetFile, EveryTruncationIsRefused)
{
    const Bytes file = encodePreset(sampleContents());
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_THROW(
            decodePreset(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)),
                         "cut"),
            ToolError)
            << "length " << length;
}

TEST(PresetFile, DamagedHeadersAndChunkTablesAreRefused)
{
    struct Damage
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Bytes good = encodePreset(sampleContents());
    const auto listOffset = static_cast<std::size_t>(int64At(good, 40));
    const Damage damages[] = {
        {"header ID", 0, 'X'},
        {"format version 0", 4, 0},
        {"class ID not hexadecimal", 20, 'Z'},
        {"chunk list offset past the end", 41, 0x7F},
        {"chunk list ID", listOffset, 'l'},
        {"entry count beyond the file", listOffset + 4, 9},
        {"negative entry count", listOffset + 7, 0x80},
        {"chunk offset past the end", listOffset + 8 + 4 + 7, 0x01},
        {"chunk size past the end", listOffset + 8 + 12, 0xF0},
        {"negative chunk size", listOffset + 8 + 12 + 7, 0x80},
    };
    for (const Damage& damage : damages)
    {
        Bytes file = good;
        file[damage.at] = damage.value;
        EXPECT_THROW(decodePreset(file, "damaged"), ToolError) << damage.what;
    }
}

} // namespace
} // namespace ferrovane::host
