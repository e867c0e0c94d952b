// Process buffers: the ProcessData a plug-in receives, separate or in place.
#include "hosting/processbuffers.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

TEST(ProcessBuffersTest, DescribesOneInputAndOneOutputBus)
{
    for (int32 channels : {1, 2})
    {
        for (BufferLayout layout : {BufferLayout::kSeparate, BufferLayout::kInPlace})
        {
            ProcessBuffers buffers(channels, 64, layout);
            ProcessData& data = buffers.data();
            EXPECT_EQ(data.processMode, kRealtime);
            EXPECT_EQ(data.symbolicSampleSize, kSample32);
            EXPECT_EQ(data.numSamples, 64);
            ASSERT_EQ(data.numInputs, 1);
            ASSERT_EQ(data.numOutputs, 1);
            EXPECT_EQ(data.inputs[0].numChannels, channels);
            EXPECT_EQ(data.outputs[0].numChannels, channels);
            EXPECT_EQ(data.inputs[0].silenceFlags, 0u);
            EXPECT_EQ(data.inputParameterChanges, nullptr);
            EXPECT_EQ(data.inputEvents, nullptr);
            for (int32 c = 0; c < channels; ++c)
            {
                EXPECT_EQ(data.inputs[0].channelBuffers32[c], buffers.input(c));
                EXPECT_EQ(data.outputs[0].channelBuffers32[c], buffers.output(c));
                EXPECT_EQ(buffers.input(c) == buffers.output(c), layout == BufferLayout::kInPlace);
                for (int32 i = 0; i < 64; ++i)
                {
                    EXPECT_EQ(buffers.input(c)[i], 0.0f);
                    EXPECT_EQ(buffers.output(c)[i], 0.0f);
                }
            }
            EXPECT_EQ(buffers.input(channels), nullptr);
            EXPECT_EQ(buffers.output(-1), nullptr);
        }
    }
}

TEST(ProcessBuffersTest, SeparateChannelsDoNotOverlap)
{
    ProcessBuffers buffers(2, 8, BufferLayout::kSeparate);
    for (int32 i = 0; i < 8; ++i)
    {
        buffers.input(0)[i] = 1.0f;
        buffers.input(1)[i] = 2.0f;
        buffers.output(0)[i] = 3.0f;
        buffers.output(1)[i] = 4.0f;
    }
    for (int32 i = 0; i < 8; ++i)
    {
        EXPECT_EQ(buffers.input(0)[i], 1.0f);
        EXPECT_EQ(buffers.input(1)[i], 2.0f);
        EXPECT_EQ(buffers.output(0)[i], 3.0f);
    }
}

TEST(ProcessBuffersTest, BlockLengthStaysWithinTheStorage)
{
    ProcessBuffers buffers(1, 32, BufferLayout::kSeparate);
    EXPECT_TRUE(buffers.setNumSamples(0));
    EXPECT_EQ(buffers.data().numSamples, 0);
    EXPECT_TRUE(buffers.setNumSamples(32));
    EXPECT_FALSE(buffers.setNumSamples(33));
    EXPECT_FALSE(buffers.setNumSamples(-1));
    EXPECT_EQ(buffers.data().numSamples, 32);
}

} // namespace
