// The memory stream, through IBStream and ISizeableStream.
#include "base/smartpointer.h"
#include "hosting/memorystream.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst::Hosting;

namespace
{

std::vector<uint8> bytesUpTo(int n)
{
    std::vector<uint8> bytes;
    for (int i = 1; i <= n; ++i)
        bytes.push_back(static_cast<uint8>(i));
    return bytes;
}

TEST(MemoryStreamTest, WritesThenReadsBackAfterSeeking)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    IBStream* io = stream;
    uint8 out[5] = {1, 2, 3, 4, 5};
    int32 written = 0;
    ASSERT_EQ(io->write(out, 5, &written), kResultOk);
    EXPECT_EQ(written, 5);
    int64 pos = -1;
    ASSERT_EQ(io->tell(&pos), kResultOk);
    EXPECT_EQ(pos, 5);

    ASSERT_EQ(io->seek(1, IBStream::kIBSeekSet, &pos), kResultOk);
    EXPECT_EQ(pos, 1);
    uint8 in[3] = {};
    int32 read = 0;
    ASSERT_EQ(io->read(in, 3, &read), kResultOk);
    EXPECT_EQ(read, 3);
    EXPECT_EQ((std::array<uint8, 3>{in[0], in[1], in[2]}), (std::array<uint8, 3>{2, 3, 4}));

    ASSERT_EQ(io->seek(-2, IBStream::kIBSeekCur, &pos), kResultOk);
    EXPECT_EQ(pos, 2);
    ASSERT_EQ(io->seek(-1, IBStream::kIBSeekEnd, &pos), kResultOk);
    EXPECT_EQ(pos, 4);
    // Out-pointers are optional.
    EXPECT_EQ(io->read(in, 1, nullptr), kResultOk);
    EXPECT_EQ(in[0], 5);
    EXPECT_EQ(io->seek(0, IBStream::kIBSeekSet, nullptr), kResultOk);
    EXPECT_EQ(io->write(out, 1, nullptr), kResultOk);
    EXPECT_EQ(stream->getData().size(), 5u);
}

TEST(MemoryStreamTest, ShortReadDeliversTheRestAndReportsFalse)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytesUpTo(6)));
    uint8 in[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32 read = -1;
    ASSERT_EQ(stream->seek(4, IBStream::kIBSeekSet, nullptr), kResultOk);
    EXPECT_EQ(stream->read(in, 4, &read), kResultFalse);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(in[0], 5);
    EXPECT_EQ(in[1], 6);
    EXPECT_EQ(in[2], 0xEE);
    EXPECT_EQ(stream->read(in, 1, &read), kResultFalse);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(stream->read(in, 0, &read), kResultOk);
}

TEST(MemoryStreamTest, SeekingPastTheEndThenWritingFillsTheGapWithZeros)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytesUpTo(2)));
    ASSERT_EQ(stream->seek(3, IBStream::kIBSeekEnd, nullptr), kResultOk);
    uint8 in[2] = {};
    EXPECT_EQ(stream->read(in, 1, nullptr), kResultFalse);
    uint8 nine = 9;
    ASSERT_EQ(stream->write(&nine, 1, nullptr), kResultOk);
    EXPECT_EQ(stream->getData(), (std::vector<uint8>{1, 2, 0, 0, 0, 9}));
}

TEST(MemoryStreamTest, RefusesBadArgumentsWithoutMoving)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytesUpTo(4)));
    ASSERT_EQ(stream->seek(2, IBStream::kIBSeekSet, nullptr), kResultOk);
    uint8 buffer[4] = {};
    int64 pos = 77;
    EXPECT_EQ(stream->read(nullptr, 1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->read(buffer, -1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->write(nullptr, 1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->write(buffer, -1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->seek(-3, IBStream::kIBSeekCur, &pos), kInvalidArgument);
    EXPECT_EQ(stream->seek(-1, IBStream::kIBSeekSet, &pos), kInvalidArgument);
    EXPECT_EQ(stream->seek(0, 3, &pos), kInvalidArgument);
    EXPECT_EQ(stream->seek(std::numeric_limits<int64>::max(), IBStream::kIBSeekEnd, &pos),
              kInvalidArgument);
    EXPECT_EQ(pos, 77);
    EXPECT_EQ(stream->tell(nullptr), kInvalidArgument);
    ASSERT_EQ(stream->tell(&pos), kResultOk);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(stream->getData().size(), 4u);
}

TEST(MemoryStreamTest, WriteThatCannotBeAllocatedIsRefused)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    ASSERT_EQ(stream->seek(std::numeric_limits<int64>::max() - 1, IBStream::kIBSeekSet, nullptr),
              kResultOk);
    uint8 bytes[2] = {};
    EXPECT_EQ(stream->write(bytes, 2, nullptr), kOutOfMemory);
    EXPECT_EQ(stream->write(bytes, 1, nullptr), kOutOfMemory);
    EXPECT_TRUE(stream->getData().empty());
}

TEST(MemoryStreamTest, AnswersSizeableStream)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytesUpTo(3)));
    FUnknownPtr<ISizeableStream> sizeable(static_cast<IBStream*>(stream.get()));
    ASSERT_TRUE(sizeable);
    int64 size = 0;
    ASSERT_EQ(sizeable->getStreamSize(size), kResultOk);
    EXPECT_EQ(size, 3);
    ASSERT_EQ(sizeable->setStreamSize(5), kResultOk);
    EXPECT_EQ(stream->getData(), (std::vector<uint8>{1, 2, 3, 0, 0}));
    ASSERT_EQ(sizeable->setStreamSize(1), kResultOk);
    EXPECT_EQ(stream->getData(), (std::vector<uint8>{1}));
    EXPECT_EQ(sizeable->setStreamSize(-1), kInvalidArgument);
    EXPECT_EQ(sizeable->setStreamSize(MemoryStream::kMaxSize + 1), kOutOfMemory);
    EXPECT_EQ(stream->getData().size(), 1u);

    FUnknownPtr<IBStream> back(sizeable.get());
    EXPECT_EQ(back.get(), static_cast<IBStream*>(stream.get()));
    sizeable.reset();
    back.reset();
    EXPECT_EQ(stream->getRefCount(), 1u);
}

} // namespace
