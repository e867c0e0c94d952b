// DriveParameter: the continuous Drive parameter. Its text is the normalized
// value shown on a scale of -18 to +18 (labelled dB by its units); the
// processing derives its gain from the same normalized value by a law of its
// own, which the text does not follow.
#pragma once

#include "vst/parameters.h"

namespace Steinberg::Vst
{

class DriveParameter : public Parameter
{
public:
    DriveParameter(int32 flags, int32 id);
    ~DriveParameter() override = default;

    // "%.2f" of (v - 0.5) * 36, not clamped. A value so far out that this
    // would not fit the buffer shows as "%.2e"; NaN shows "nan".
    void toString(ParamValue normValue, String128 string) const override;
    // The first number in the text (a decimal comma counts as a point),
    // clamped to -18..18 and mapped back onto 0..1.
    bool fromString(const TChar* string, ParamValue& normValue) const override;

    // The same two on the shown scale itself, for a format whose Drive
    // values are the shown ones (CLAP): the text of a shown value, and the
    // first number in a text held to the scale.
    static void shownToString(double shown, String128 string);
    bool shownFromString(const TChar* string, double& shown) const;
};

} // namespace Steinberg::Vst
