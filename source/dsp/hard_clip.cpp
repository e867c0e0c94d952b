#include "dsp/hard_clip.h"

namespace ferrovane
{

namespace
{

template <typename Sample>
void clampToUnit(Sample* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (samples[i] > Sample(1))
            samples[i] = Sample(1);
        else if (samples[i] < Sample(-1))
            samples[i] = Sample(-1);
    }
}

} // namespace

void hardClip(double* samples, int count)
{
    clampToUnit(samples, count);
}

void hardClip(float* samples, int count)
{
    clampToUnit(samples, count);
}

} // namespace ferrovane
