#pragma once

#include <cmath>

namespace ferrovane
{

// Linear gain for a normalized Drive value: 8 dB of travel centred on 0 dB
// (Drive 0 is -4 dB, 0.5 is unity, 1 is +4 dB). The exponent is formed in this
// exact order so that every build gives the same double.
inline double driveGainFromDrive(double drive)
{
    double exponent = drive - 0.5;
    exponent = exponent * 8.0;
    exponent = exponent / 20.0;
    return std::pow(10.0, exponent);
}

} // namespace ferrovane
