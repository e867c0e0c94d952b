#pragma once

#include <span>

namespace ferrovane
{

class OversamplingFilter;

// The four processing routes for one channel of one block, named after the
// HQ and BW switches. Each takes n samples from input and writes n samples to
// output; input and output may be the same buffer. Nothing allocates.
//
// The HQ routes run gain and curve at the eightfold rate between the channel's
// up and down filter, using oversampleBuffer as work space. A block longer
// than oversampleBuffer.size() / 8 samples is processed in consecutive pieces
// of that length; the filters carry their state across pieces, so the output
// is the same as for one piece. A buffer with room for fewer than 8 doubles
// cannot hold a single sample: the output is then silence and the filters are
// not run. The BW routes clamp the result to [-1, 1]; the HQ one clamps the
// eightfold signal before the down filter and again after decimation.

// HQ off, BW off.
void processBaseRoute(const float* input, float* output, int n, double driveGain);

// HQ off, BW on.
void processBaseBwRoute(const float* input, float* output, int n, double driveGain);

// HQ on, BW off.
void processHqRoute(const float* input, float* output, int n, double driveGain,
                    OversamplingFilter& up, OversamplingFilter& down,
                    std::span<double> oversampleBuffer);

// HQ on, BW on.
void processHqBwRoute(const float* input, float* output, int n, double driveGain,
                      OversamplingFilter& up, OversamplingFilter& down,
                      std::span<double> oversampleBuffer);

// The route that the two switches choose.
void processChannelRoute(bool hq, bool bw, const float* input, float* output, int n,
                         double driveGain, OversamplingFilter& up, OversamplingFilter& down,
                         std::span<double> oversampleBuffer);

} // namespace ferrovane
