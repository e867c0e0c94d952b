/*
 * Measures a plug-in by feeding it known signals and draws the results as one picture.
 * runAnalyze() passes an AnalysisPicture through measureCurves(), which sends a ramp through at
 * several Drive values, then adds two spectra from measureSpectrum(), which sends a full-scale
 * sine through with HQ off and on. Each measuring call makes its own plug-in instance, so no
 * processing state passes from one to the next. The notes and titles gathered on the way serve
 * both the picture and the printed summary.
 */
#include "commands/commands.h"

#include "analysis/analysis_picture.h"
#include "analysis/spectrum.h"
#include "audio/default_sample_rate.h"
#include "command_line/file_names.h"
#include "common/tool_error.h"
#include "common/tool_messages.h"
#include "plugin/block_processor.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace ferrovane::host
{

using Steinberg::Vst::ParamValue;

namespace
{

constexpr int kBlockSize = 512;
constexpr double kCurveInputRange = 1.5;
constexpr std::size_t kCurvePoints = 1501;
constexpr ParamValue kCurveDrives[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// The ramp's point next above 0 (an input of 0.002), where the curves are
// straight to within far less than the 0.01 dB that the labels show.
constexpr std::size_t kSmallSignalPoint = kCurvePoints / 2 + 1;

// The tone sits exactly on an FFT bin, so that it and its true harmonics
// are single peaks; everything else in the spectrum is aliasing or noise.
constexpr std::size_t kFftSize = 8192;
// The frequency is the bin times the sample rate over kFftSize: 1195 * 48000 / 8192 = 7001.95 Hz
// at 48 kHz. A change of kFftSize moves the tone.
constexpr std::size_t kToneBin = 1195;   // 7002 Hz
// Counted in lengths of kFftSize, not of kBlockSize: 3 * 8192 = 24576 samples go by first.
constexpr std::size_t kSettleBlocks = 3; // filters settle before the analysed block
constexpr double kSpectrumFloorDb = -140.0;
// Bins either side of a true harmonic that belong to its window main lobe.
constexpr std::size_t kLobeBins = 6;

// Turns a missing parameter into an error that names it, so that callers can hold a reference
// instead of testing a pointer.
const ParameterEntry& required(const ParameterSet& parameters, const char* title)
{
    if (const ParameterEntry* entry = parameters.find(title))
        return *entry;
    throw ToolError(std::string("analyze needs a parameter titled \"") + title + "\"");
}

// Refers to parameter entries without owning them, so they must outlive it; both measuring
// functions declare their ParameterSet first. `bw` is null for a plug-in without that parameter,
// which is accepted, whereas Drive and HQ are required.
struct Switches
{
    const ParameterEntry& drive;
    const ParameterEntry& hq;
    const ParameterEntry* bw;
};

// Each course has a single point at time 0, so a value holds from the start of the run. BW, where
// there is one, is set to 0 explicitly, so that the measurement does not rest on its default.
std::vector<ParameterCourse> settings(const Switches& switches, ParamValue drive, ParamValue hq)
{
    std::vector<ParameterCourse> courses{{&switches.drive, {{0.0, drive}}},
                                         {&switches.hq, {{0.0, hq}}}};
    if (switches.bw)
        courses.push_back({switches.bw, {{0.0, 0.0}}});
    return courses;
}

AudioBuffer monoSignal(std::vector<float> samples)
{
    AudioBuffer audio;
    audio.sampleRate = kDefaultSampleRate;
    audio.channels.push_back(std::move(samples));
    return audio;
}

void measureCurves(const std::shared_ptr<PluginModule>& module, const ClassEntry& audioClass,
                   AnalysisPicture& picture)
{
    PluginInstance instance(module, audioClass);
    const ParameterSet parameters(instance.controller());
    const Switches switches{required(parameters, "Drive"), required(parameters, "HQ"),
                            parameters.find("BW")};

    std::vector<float> ramp(kCurvePoints);
    for (std::size_t i = 0; i < kCurvePoints; ++i)
        ramp[i] =
            static_cast<float>(-kCurveInputRange + 2.0 * kCurveInputRange * static_cast<double>(i) /
                                                       static_cast<double>(kCurvePoints - 1));
    // The ramp is copied in, since the slopes and the curve points below still read it.
    const AudioBuffer input = monoSignal(ramp);

    const ProcessingSetup setup{1, kDefaultSampleRate, kBlockSize, Steinberg::Vst::kOffline};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    // One instance and one processor serve all the runs in turn, first for Drive's default and
    // then for each of kCurveDrives.
    auto measure = [&](ParamValue drive)
    {
        AudioBuffer output;
        processor.run(input, output, settings(switches, drive, 0.0));
        return output.channels[0];
    };
    // The gain a curve shows is its slope at small levels against that of
    // Drive's default: the curve's own slope there cancels out.
    auto slope = [&](const std::vector<float>& output)
    {
        return static_cast<double>(output[kSmallSignalPoint]) /
               static_cast<double>(ramp[kSmallSignalPoint]);
    };
    const double defaultSlope = slope(measure(switches.drive.info.defaultNormalizedValue));
    picture.gainNote =
        "gain: against " + switches.drive.title + " " +
        parameters.valueText(switches.drive, switches.drive.info.defaultNormalizedValue) +
        ", at small levels";
    for (ParamValue drive : kCurveDrives)
    {
        const std::vector<float> output = measure(drive);
        char gain[32];
        // A curve twice as steep as the default's near 0 reads 20 * log10(2) = +6.02 dB, and one
        // equally steep reads +0.00 dB.
        std::snprintf(gain, sizeof gain, "gain %+.2f dB",
                      20.0 * std::log10(slope(output) / defaultSlope));
        TransferCurve curve{switches.drive.title + " " +
                                parameters.valueText(switches.drive, drive) + ", " + gain,
                            {}};
        for (std::size_t i = 0; i < kCurvePoints; ++i)
            curve.points.push_back({ramp[i], output[i]});
        picture.curves.push_back(std::move(curve));
    }
    instance.stopProcessing();

    picture.curveTitle =
        "Transfer curves (" + switches.hq.title + " " + parameters.valueText(switches.hq, 0.0);
    if (switches.bw)
        picture.curveTitle +=
            ", " + switches.bw->title + " " + parameters.valueText(*switches.bw, 0.0);
    picture.curveTitle += ")";
}

// Bins that are neither DC nor the tone and its true harmonics below the
// Nyquist frequency (each with its window's main lobe): with a memoryless
// curve, whatever shows there is aliasing.
std::vector<bool> aliasBins(std::size_t size)
{
    std::vector<bool> alias(size, true);
    // DC's lobe has only an upper side, bins 0 to 6.
    for (std::size_t k = 0; k <= kLobeBins && k < size; ++k)
        alias[k] = false;
    // With Nyquist at bin 4096 this clears 1189 to 1201, 2384 to 2396 and 3579 to 3591. The fourth
    // harmonic, 4780, lies above Nyquist and folds to 8192 - 4780 = 3412, which stays marked as an
    // alias. The subtraction cannot wrap below zero, because kToneBin is larger than kLobeBins.
    for (std::size_t h = kToneBin; h < size; h += kToneBin)
        for (std::size_t k = h - kLobeBins; k <= h + kLobeBins && k < size; ++k)
            alias[k] = false;
    return alias;
}

double largestAlias(const SpectrumPlot& plot)
{
    // Starting from the floor makes it the lowest possible result, also when no bin is marked;
    // runs that reach only the floor get the "below" wording in measureSpectrum().
    double largest = kSpectrumFloorDb;
    for (std::size_t k = 0; k < plot.db.size(); ++k)
        if (plot.isAlias[k])
            largest = std::max(largest, plot.db[k]);
    return largest;
}

SpectrumPlot measureSpectrum(const std::shared_ptr<PluginModule>& module,
                             const ClassEntry& audioClass, ParamValue hq, std::string& toneTitle)
{
    PluginInstance instance(module, audioClass);
    const ParameterSet parameters(instance.controller());
    const Switches switches{required(parameters, "Drive"), required(parameters, "HQ"),
                            parameters.find("BW")};

    const double frequency =
        static_cast<double>(kToneBin) * kDefaultSampleRate / static_cast<double>(kFftSize);
    std::vector<float> tone((kSettleBlocks + 1) * kFftSize);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency *
                                              static_cast<double>(i) / kDefaultSampleRate));

    const ProcessingSetup setup{1, kDefaultSampleRate, kBlockSize, Steinberg::Vst::kOffline};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    AudioBuffer output;
    processor.run(monoSignal(tone), output, settings(switches, 1.0, hq));
    instance.stopProcessing();

    // Only the final kFftSize samples are analysed, after the filters have settled. They hold
    // exactly kToneBin cycles of the tone.
    const std::vector<float> last(output.channels[0].end() - kFftSize, output.channels[0].end());
    SpectrumPlot plot;
    plot.sampleRate = kDefaultSampleRate;
    plot.db = magnitudeSpectrumDb(last, kSpectrumFloorDb);
    plot.isAlias = aliasBins(plot.db.size());
    plot.title = switches.hq.title + " " + parameters.valueText(switches.hq, hq);
    const double alias = largestAlias(plot);
    char note[64];
    if (alias <= kSpectrumFloorDb)
        std::snprintf(note, sizeof note, "aliases below %.0f dBFS", kSpectrumFloorDb);
    else
        std::snprintf(note, sizeof note, "aliases up to %.1f dBFS", alias);
    plot.note = note;

    char title[160];
    std::snprintf(title, sizeof title, "%.0f Hz sine at 0 dBFS, %s %s", frequency,
                  switches.drive.title.c_str(), parameters.valueText(switches.drive, 1.0).c_str());
    // Depends on the tone and on Drive at 1.0 but not on `hq`, so the second call writes the same
    // text again.
    toneTitle = title;
    return plot;
}

} // namespace

void runAnalyze(const CommandLine& line)
{
    const std::string& output = line.positional.back();
    // The name check and the pending file come before the bundle is loaded and the longer work of
    // measuring begins.
    requirePngName("analyze draws", output);
    PendingFile pending(output);
    auto module = std::make_shared<PluginModule>(line.bundle());
    const ClassEntry& audioClass = module->audioClass(line.audioClass);
    AnalysisPicture picture;
    measureCurves(module, audioClass, picture);
    std::string toneTitle;
    // The order matters: the summary below reads spectra[0] as HQ off and spectra[1] as HQ on.
    for (ParamValue hq : {0.0, 1.0})
        picture.spectra.push_back(measureSpectrum(module, audioClass, hq, toneTitle));
    const std::string name = audioClass.name;
    picture.title = name + ": transfer curves, and spectra of a " + toneTitle;
    drawAnalysisPicture(pending, picture);

    summary("measured \"%s\": transfer curves from %s to %s (%s)\n", name.c_str(),
            picture.curves.front().label.c_str(), picture.curves.back().label.c_str(),
            picture.gainNote.c_str());
    summary("  spectra of a %s, harmonics in blue, aliases in red: %s with %s, %s with %s\n",
            toneTitle.c_str(), picture.spectra[0].note.c_str(), picture.spectra[0].title.c_str(),
            picture.spectra[1].note.c_str(), picture.spectra[1].title.c_str());
    summary("wrote %s\n", output.c_str());
}

} // namespace ferrovane::host
