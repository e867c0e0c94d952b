// The scale that Drive is shown on: the normalized range as -18 to +18,
// centred on 0.5 and labelled dB. It belongs to the parameter's text alone
// (the processing's gain law spans 8 dB); the VST 3 parameter texts and the
// LV2 Drive port and the CLAP Drive parameter, which carry the shown value,
// use it.
#pragma once

#include <algorithm>

namespace ferrovane
{

inline constexpr double kDriveTextSpan = 36.0;
inline constexpr double kDriveTextCentre = 0.5;
inline constexpr double kDriveTextLimit = kDriveTextSpan / 2.0;

// Not clamped: a value outside 0..1 is shown by the same formula.
constexpr double driveTextFromNormalized(double normalized)
{
    return (normalized - kDriveTextCentre) * kDriveTextSpan;
}

// A shown value held to the scale; NaN stays NaN.
constexpr double heldToDriveText(double shown)
{
    return std::clamp(shown, -kDriveTextLimit, kDriveTextLimit);
}

// Held to the scale first, so the result lies in 0..1; NaN stays NaN.
constexpr double normalizedFromDriveText(double shown)
{
    return heldToDriveText(shown) / kDriveTextSpan + kDriveTextCentre;
}

} // namespace ferrovane
