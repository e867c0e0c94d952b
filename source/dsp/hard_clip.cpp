#include "dsp/hard_clip.h"

namespace ferrovane
{

void hardClip(float* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (samples[i] > 1.0f)
            samples[i] = 1.0f;
        else if (samples[i] < -1.0f)
            samples[i] = -1.0f;
    }
}

} // namespace ferrovane
