#include "dsp/oversampling_filter.h"

#include "dsp/wavefront_block.h"

#include <cmath>

namespace ferrovane
{

OversamplingFilter::OversamplingFilter()
    : sectionInput(0.0)
{
    for (int k = 0; k < kSectionCount; ++k)
    {
        feedback1[k] = kFeedback1[k];
        feedback2[k] = kFeedback2[k];
        state1[k] = 0.0;
        state2[k] = 0.0;
    }
}

void OversamplingFilter::processUp(double* samples, std::int32_t count)
{
    process(samples, count, kUpGain);
}

void OversamplingFilter::processDown(double* samples, std::int32_t count)
{
    process(samples, count, kDownGain);
}

// Each sample through the ten sections in turn, then the final gain.
void OversamplingFilter::process(double* samples, std::int32_t count, double finalGain)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        double x = samples[i];
        for (int k = 0; k < kSectionCount; ++k)
        {
            sectionInput = x;
            const double y = ((x + state1[k]) + kGuardOffset) - kGuardOffset;
            state1[k] = (y * feedback1[k] + sectionInput * 2.0) + state2[k];
            state2[k] = y * feedback2[k] + sectionInput;
            x = y;
        }
        sectionInput = x;
        samples[i] = x * finalGain;
    }
    clearStateIfNotFinite();
}

void OversamplingFilter::lendStates(WavefrontBlock& block, OversamplingFilter* const* up,
                                    OversamplingFilter* const* down)
{
    for (int c = 0; c < block.channels; ++c)
    {
        block.state1[c][0] = up[c]->state1;
        block.state2[c][0] = up[c]->state2;
        block.state1[c][1] = down[c]->state1;
        block.state2[c][1] = down[c]->state2;
    }
}

void OversamplingFilter::endWavefrontBlock(const WavefrontBlock& block,
                                           OversamplingFilter* const* up,
                                           OversamplingFilter* const* down)
{
    if (block.finite)
        return;
    for (int c = 0; c < block.channels; ++c)
    {
        up[c]->clearStateIfNotFinite();
        down[c]->clearStateIfNotFinite();
    }
}

void OversamplingFilter::clearStateIfNotFinite()
{
    bool finite = true;
    for (int k = 0; k < kSectionCount; ++k)
        finite = finite && std::isfinite(state1[k]) && std::isfinite(state2[k]);
    if (finite)
        return;
    for (int k = 0; k < kSectionCount; ++k)
    {
        state1[k] = 0.0;
        state2[k] = 0.0;
    }
}

} // namespace ferrovane
