#include "dsp/oversampling_filter.h"

#include "dsp/wavefront_block.h"

#include <bit>
#include <cmath>
#include <utility>

namespace ferrovane
{

namespace
{

constexpr int kSections = OversamplingFilter::kSectionCount;

constexpr double fromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Denominator coefficients of the sections, as exact IEEE 754 bit patterns.
constexpr double kFeedback1[kSections] = {
    fromBits(0x3FFD4DCB48B2AC18), // 1.8314926948321553
    fromBits(0x3FFD472ABFE36D61), // 1.8298747535362383
    fromBits(0x3FFD3BA04283155E), // 1.8270571325423002
    fromBits(0x3FFD2E691D9B2462), // 1.8238307148442563
    fromBits(0x3FFD23F07EC00D95), // 1.8212742758922549
    fromBits(0x3FFD21595E842B42), // 1.8206418697397599
    fromBits(0x3FFD2BF8A6FC7082), // 1.8232351801771363
    fromBits(0x3FFD48CBB6EB8610), // 1.8302724023163854
    fromBits(0x3FFD7BF4204CAFCB), // 1.8427621137334309
    fromBits(0x3FFDC83E08CE4CDE), // 1.8613872856120035
};

constexpr double kFeedback2[kSections] = {
    fromBits(0xBFEADB4E70DD6F83), // -0.83927080196325254
    fromBits(0xBFEAFAF1556475C4), // -0.8431326549359075
    fromBits(0xBFEB396D683E68A5), // -0.85076017723192321
    fromBits(0xBFEB953FF0F5CEB0), // -0.86196896612678664
    fromBits(0xBFEC0C4AC71E0EED), // -0.87650050058479467
    fromBits(0xBFEC9BF81F81D0A6), // -0.89403921273926268
    fromBits(0xBFED415CD063C07B), // -0.91422882748703616
    fromBits(0xBFEDF951EC74F57C), // -0.93668457205755784
    fromBits(0xBFEEC0809B7C5F18), // -0.9609988247711696
    fromBits(0xBFEF935DF347AA25), // -0.98673913493741294
};

} // namespace

OversamplingFilter::OversamplingFilter()
    : sectionInput(0.0)
{
    for (int k = 0; k < kSections; ++k)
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
        for (int k = 0; k < kSections; ++k)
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

void OversamplingFilter::toLanes(WavefrontBlock& block, const OversamplingFilter* const* up,
                                 const OversamplingFilter* const* down)
{
    for (int c = 0; c < block.channels; ++c)
    {
        for (int k = 0; k < kSections; ++k)
        {
            for (const auto& [filter, stage] :
                 {std::pair{up[c], k}, std::pair{down[c], kSections + k}})
            {
                const int lane = stage * block.channels + c;
                block.feedback1[lane] = filter->feedback1[k];
                block.feedback2[lane] = filter->feedback2[k];
                block.state1[lane] = filter->state1[k];
                block.state2[lane] = filter->state2[k];
            }
        }
    }
}

void OversamplingFilter::fromLanes(const WavefrontBlock& block, OversamplingFilter* const* up,
                                   OversamplingFilter* const* down)
{
    for (int c = 0; c < block.channels; ++c)
    {
        for (int k = 0; k < kSections; ++k)
        {
            for (const auto& [filter, stage] :
                 {std::pair{up[c], k}, std::pair{down[c], kSections + k}})
            {
                const int lane = stage * block.channels + c;
                filter->state1[k] = block.state1[lane];
                filter->state2[k] = block.state2[lane];
            }
        }
        up[c]->clearStateIfNotFinite();
        down[c]->clearStateIfNotFinite();
    }
}

void OversamplingFilter::clearStateIfNotFinite()
{
    bool finite = true;
    for (int k = 0; k < kSections; ++k)
        finite = finite && std::isfinite(state1[k]) && std::isfinite(state2[k]);
    if (finite)
        return;
    for (int k = 0; k < kSections; ++k)
    {
        state1[k] = 0.0;
        state2[k] = 0.0;
    }
}

} // namespace ferrovane
