#pragma once

// Reference gain law and waveshaping curve, written step by step from their
// definitions. The constants are the decimal literals, whose nearest doubles
// are the curve's constants; the production code loads bit patterns instead.

#include <cmath>

namespace ferrovane::reference
{

inline double driveGain(double drive)
{
    const double dB = (drive - 0.5) * 8.0;
    return std::pow(10.0, dB / 20.0);
}

inline double softClip(double v)
{
    const double P = 0.37011709966;
    const double Q = 1.1605589854;
    const double R = 0.1071000671;
    double t = v * P;
    t = t * v;
    t = t + Q;
    double q = v / t;
    double y = q + v * R;
    return y;
}

} // namespace ferrovane::reference
