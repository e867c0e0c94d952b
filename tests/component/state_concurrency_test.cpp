// setState and getState on one thread while another processes blocks, as a
// host may do when it restores a project during playback. Run under
// ThreadSanitizer as well, which must report no data race.
#include "effect_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace effecttest
{
namespace
{

TEST(StateConcurrencyTest, SetStateWhileProcessing)
{
    EffectHost effect(64);
    const std::vector<uint8> states[] = {
        stateBytes(0.2f, 0.8f, 0, 1, 1),
        stateBytes(0.9f, 1.4f, 0, 0, 1),
        stateBytes(0.5f, 1.0f, 1, 1, 1),
        stateBytes(0.7f, 1.2f, 0, 1, 1),
    };
    // The audio side goes on until both sides have done their share, so that
    // they overlap; the main side goes on until the audio side stops.
    constexpr int kRounds = 3000;
    std::atomic<int> restoresDone{0};
    std::atomic<bool> audioStopped{false};
    ASSERT_EQ(effect.restore(states[0]), kResultOk);

    const auto processBlocks = [&]
    {
        Hosting::ProcessBuffers buffers(2, 64, Hosting::BufferLayout::kInPlace);
        Hosting::ParameterChanges changes;
        ProcessData& data = buffers.data();
        data.inputParameterChanges = &changes;
        for (int block = 0; block < kRounds || restoresDone < kRounds; ++block)
        {
            const auto input = fillInputs(buffers, 64, static_cast<uint32>(block));
            changes.clear();
            if (block % 7 == 0)
                changes.addChange(kDriveId, 0, (block % 10) / 10.0);
            ASSERT_EQ(effect.processor->process(data), kResultOk);
            // BW is on in every state: an output beyond [-1, 1] can only be a
            // bypassed input.
            for (int32 c = 0; c < 2; ++c)
                for (int32 k = 0; k < 64; ++k)
                {
                    const float out = buffers.output(c)[k];
                    ASSERT_TRUE(
                        std::fabs(out) <= 1.0f ||
                        out == input[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
                }
        }
    };
    std::thread audio(
        [&]
        {
            processBlocks();
            audioStopped = true;
        });

    for (std::size_t i = 0; !audioStopped; ++i)
    {
        EXPECT_EQ(effect.restore(states[i % 4]), kResultOk);
        const SavedState s = effect.state();
        EXPECT_TRUE(s.bypass == 0 || s.bypass == 1);
        EXPECT_EQ(s.bw, 1);
        ++restoresDone;
    }
    audio.join();
}

} // namespace
} // namespace effecttest
