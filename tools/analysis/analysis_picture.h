#pragma once

#include "audio/default_sample_rate.h"
#include "audio/pending_file.h"

#include <string>
#include <vector>

namespace ferrovane::host
{

struct CurvePoint
{
    double input;
    double output;
};

// Output sample against input sample for one setting, measured through the plug-in.
struct TransferCurve
{
    std::string label;
    std::vector<CurvePoint> points;
};

// Magnitude spectrum in dB, bin k at k * sampleRate / (2 * (bins - 1)).
struct SpectrumPlot
{
    std::string title;
    std::string note; // about the aliases, beside their legend entry
    double sampleRate{kDefaultSampleRate};
    std::vector<double> db;
    // Bins to draw as aliasing (in red); empty for none.
    std::vector<bool> isAlias;
};

struct AnalysisPicture
{
    std::string title;
    std::string curveTitle;
    std::string gainNote; // what the gain in the curves' labels is measured against
    std::vector<TransferCurve> curves;
    std::vector<SpectrumPlot> spectra;
};

// Draws the transfer curves on the left and the spectra stacked on the right,
// into a PNG written to the pending file, which it commits; throws ToolError
// on failure.
void drawAnalysisPicture(PendingFile& pending, const AnalysisPicture& picture);

} // namespace ferrovane::host
