#include "analysis/analysis_picture.h"

#include "common/tool_error.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

namespace ferrovane::host
{
namespace
{

constexpr int kWidth = 1400;
constexpr int kHeight = 720;
constexpr double kCurveRange = 1.5;
constexpr double kSpectrumFloorDb = -140.0;
constexpr double kSpectrumHeadroomDb = 10.0;

struct Colour
{
    double r, g, b;
};

constexpr Colour kBackground{1.0, 1.0, 1.0};
constexpr Colour kInk{0.13, 0.14, 0.17};
constexpr Colour kGrid{0.88, 0.89, 0.91};
constexpr Colour kGuide{0.55, 0.57, 0.62};
constexpr Colour kSpectrumLine{0.16, 0.36, 0.67};
constexpr Colour kAliasLine{0.85, 0.2, 0.15};

// From cool to warm as Drive rises.
Colour curveColour(std::size_t index, std::size_t count)
{
    const double t = count <= 1 ? 0.0 : static_cast<double>(index) / static_cast<double>(count - 1);
    return {0.15 + 0.75 * t, 0.35 + 0.1 * std::sin(t * 3.14159), 0.75 - 0.6 * t};
}

void setColour(cairo_t* cr, Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

struct Axes
{
    double left, top, width, height;
    double xMin, xMax, yMin, yMax;

    double x(double value) const { return left + (value - xMin) / (xMax - xMin) * width; }
    double y(double value) const { return top + (yMax - value) / (yMax - yMin) * height; }
};

// cairo's fonts load fontconfig's configuration and cache, which both keep
// until told otherwise; hand them back when the program ends, so that a leak
// checker sees only what is really lost.
void releaseFonts()
{
    cairo_debug_reset_static_data();
    FcFini();
}

void releaseFontsAtExit()
{
    static const bool registered = std::atexit(releaseFonts) == 0;
    static_cast<void>(registered);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0.0,
          bool bold = false)
{
    releaseFontsAtExit();
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - alignX * extents.x_advance, y);
    cairo_show_text(cr, s.c_str());
}

std::string format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

void drawFrame(cairo_t* cr, const Axes& axes, double xStep, double yStep, const char* xPattern,
               const char* yPattern, const std::string& xLabel, const std::string& yLabel)
{
    cairo_set_line_width(cr, 1.0);
    for (double v = std::ceil(axes.xMin / xStep) * xStep; v <= axes.xMax + 1e-9; v += xStep)
    {
        setColour(cr, kGrid);
        cairo_move_to(cr, axes.x(v), axes.top);
        cairo_line_to(cr, axes.x(v), axes.top + axes.height);
        cairo_stroke(cr);
        setColour(cr, kInk);
        text(cr, axes.x(v), axes.top + axes.height + 18, format(xPattern, v), 12, 0.5);
    }
    for (double v = std::ceil(axes.yMin / yStep) * yStep; v <= axes.yMax + 1e-9; v += yStep)
    {
        setColour(cr, kGrid);
        cairo_move_to(cr, axes.left, axes.y(v));
        cairo_line_to(cr, axes.left + axes.width, axes.y(v));
        cairo_stroke(cr);
        setColour(cr, kInk);
        text(cr, axes.left - 8, axes.y(v) + 4, format(yPattern, v), 12, 1.0);
    }
    setColour(cr, kInk);
    cairo_rectangle(cr, axes.left, axes.top, axes.width, axes.height);
    cairo_stroke(cr);
    text(cr, axes.left + axes.width / 2, axes.top + axes.height + 38, xLabel, 13, 0.5);
    cairo_save(cr);
    cairo_translate(cr, axes.left - 46, axes.top + axes.height / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    text(cr, 0, 0, yLabel, 13, 0.5);
    cairo_restore(cr);
}

enum class Mark
{
    line,
    dashes,
    none, // a line of text under the others
};

struct LegendEntry
{
    std::string label;
    Colour colour;
    Mark mark;
};

constexpr double kLegendSample = 24.0;

void drawMark(cairo_t* cr, double x, double y, const LegendEntry& entry)
{
    if (entry.mark == Mark::none)
        return;
    const double dashes[] = {5.0, 4.0};
    cairo_set_dash(cr, dashes, entry.mark == Mark::dashes ? 2 : 0, 0.0);
    setColour(cr, entry.colour);
    cairo_set_line_width(cr, entry.mark == Mark::dashes ? 1.0 : 3.0);
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x + kLegendSample, y - 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

double textWidth(cairo_t* cr, const std::string& s, double size)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    return extents.x_advance;
}

// One line of entries ending at x, on the baseline y: for the space above a
// frame, clear of what is drawn in it.
void drawLegendLine(cairo_t* cr, double x, double y, const std::vector<LegendEntry>& entries)
{
    constexpr double kGap = 16.0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        const double width = textWidth(cr, entry->label, 12);
        x -= width;
        setColour(cr, kInk);
        text(cr, x, y, entry->label, 12);
        x -= 6.0 + kLegendSample;
        drawMark(cr, x, y, *entry);
        x -= kGap;
    }
}

// A boxed legend over whatever lies beneath (grid lines included), its
// top-left corner at (x, y).
void drawLegendBox(cairo_t* cr, double x, double y, const std::vector<LegendEntry>& entries)
{
    constexpr double kLine = 18.0;
    constexpr double kPad = 8.0;
    double widest = 0.0;
    for (const LegendEntry& entry : entries)
        widest = std::max(widest, (entry.mark == Mark::none ? -kLegendSample - 8.0 : 0.0) +
                                      textWidth(cr, entry.label, 12));
    const double width = kPad + kLegendSample + 8.0 + widest + kPad;
    const double height = kPad + kLine * static_cast<double>(entries.size()) + kPad - 4.0;
    setColour(cr, kBackground);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill_preserve(cr);
    setColour(cr, kGrid);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    double lineY = y + kPad + 10.0;
    for (const LegendEntry& entry : entries)
    {
        drawMark(cr, x + kPad, lineY, entry);
        setColour(cr, kInk);
        text(cr, x + kPad + (entry.mark == Mark::none ? 0.0 : kLegendSample + 8.0), lineY,
             entry.label, 12);
        lineY += kLine;
    }
}

void drawCurves(cairo_t* cr, const AnalysisPicture& picture, const Axes& axes)
{
    setColour(cr, kInk);
    text(cr, axes.left, axes.top - 14, picture.curveTitle, 15, 0.0, true);
    drawFrame(cr, axes, 0.5, 0.5, "%.1f", "%.1f", "input sample", "output sample");

    cairo_save(cr);
    cairo_rectangle(cr, axes.left, axes.top, axes.width, axes.height);
    cairo_clip(cr);
    const double dashes[] = {5.0, 4.0};
    cairo_set_dash(cr, dashes, 2, 0.0);
    setColour(cr, kGuide);
    cairo_move_to(cr, axes.x(-kCurveRange), axes.y(-kCurveRange));
    cairo_line_to(cr, axes.x(kCurveRange), axes.y(kCurveRange));
    for (double level : {-1.0, 1.0})
    {
        cairo_move_to(cr, axes.left, axes.y(level));
        cairo_line_to(cr, axes.left + axes.width, axes.y(level));
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);

    cairo_set_line_width(cr, 2.2);
    for (std::size_t i = 0; i < picture.curves.size(); ++i)
    {
        const auto& curve = picture.curves[i];
        setColour(cr, curveColour(i, picture.curves.size()));
        for (std::size_t p = 0; p < curve.points.size(); ++p)
        {
            const double x = axes.x(curve.points[p].input);
            const double y =
                axes.y(std::clamp(curve.points[p].output, -2 * kCurveRange, 2 * kCurveRange));
            if (p == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    std::vector<LegendEntry> legend;
    for (std::size_t i = 0; i < picture.curves.size(); ++i)
        legend.push_back(
            {picture.curves[i].label, curveColour(i, picture.curves.size()), Mark::line});
    legend.push_back({"output = input; full scale \u00B11", kGuide, Mark::dashes});
    if (!picture.gainNote.empty())
        legend.push_back({picture.gainNote, kInk, Mark::none});
    drawLegendBox(cr, axes.left + 12, axes.top + 12, legend);
}

void drawTraces(cairo_t* cr, const SpectrumPlot& spectrum, const Axes& axes);

void drawSpectrum(cairo_t* cr, const SpectrumPlot& spectrum, const Axes& axes)
{
    setColour(cr, kInk);
    text(cr, axes.left, axes.top - 14, spectrum.title, 15, 0.0, true);
    drawFrame(cr, axes, 2.0, 20.0, "%.0f", "%.0f", "frequency (kHz)", "level (dBFS)");
    if (spectrum.db.size() >= 2)
        drawTraces(cr, spectrum, axes);
    drawLegendLine(cr, axes.left + axes.width, axes.top - 14,
                   {{"the tone and its harmonics", kSpectrumLine, Mark::line},
                    {spectrum.note, kAliasLine, Mark::line}});
}

void drawTraces(cairo_t* cr, const SpectrumPlot& spectrum, const Axes& axes)
{
    const double binKHz =
        spectrum.sampleRate / 2.0 / static_cast<double>(spectrum.db.size() - 1) / 1000.0;
    // One column per pixel, showing the loudest bin that falls into it, so
    // that narrow peaks survive the reduction; aliases get a trace of their own.
    const auto columns = static_cast<std::size_t>(axes.width);
    auto trace = [&](bool aliases)
    {
        cairo_move_to(cr, axes.left, axes.y(kSpectrumFloorDb));
        for (std::size_t column = 0; column <= columns; ++column)
        {
            const double fromKHz = axes.xMin + (axes.xMax - axes.xMin) *
                                                   static_cast<double>(column) /
                                                   static_cast<double>(columns);
            const double toKHz = axes.xMin + (axes.xMax - axes.xMin) *
                                                 static_cast<double>(column + 1) /
                                                 static_cast<double>(columns);
            const auto first = static_cast<std::size_t>(std::floor(fromKHz / binKHz));
            const auto last = std::min(spectrum.db.size() - 1,
                                       static_cast<std::size_t>(std::ceil(toKHz / binKHz)));
            double level = kSpectrumFloorDb;
            for (std::size_t bin = first; bin <= last && bin < spectrum.db.size(); ++bin)
            {
                const bool alias = bin < spectrum.isAlias.size() && spectrum.isAlias[bin];
                if (alias == aliases)
                    level = std::max(level, spectrum.db[bin]);
            }
            cairo_line_to(cr, axes.left + static_cast<double>(column), axes.y(level));
        }
        cairo_line_to(cr, axes.left + axes.width, axes.y(kSpectrumFloorDb));
        cairo_close_path(cr);
        const Colour colour = aliases ? kAliasLine : kSpectrumLine;
        setColour(cr, colour, 0.18);
        cairo_fill_preserve(cr);
        setColour(cr, colour);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    };
    cairo_save(cr);
    cairo_rectangle(cr, axes.left, axes.top, axes.width, axes.height);
    cairo_clip(cr);
    trace(false);
    trace(true);
    cairo_restore(cr);
}

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

} // namespace

void drawAnalysisPicture(PendingFile& pending, const AnalysisPicture& picture)
{
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();

    setColour(cr, kBackground);
    cairo_paint(cr);
    setColour(cr, kInk);
    text(cr, 40, 40, picture.title, 20, 0.0, true);

    drawCurves(cr, picture,
               {100, 100, 560, 560, -kCurveRange, kCurveRange, -kCurveRange, kCurveRange});

    // Room above the loudest peak, so that the tone stays inside the frame.
    double loudest = kSpectrumFloorDb;
    for (const auto& spectrum : picture.spectra)
        for (double level : spectrum.db)
            loudest = std::max(loudest, level);
    const double spectrumTop =
        std::max(kSpectrumHeadroomDb, std::ceil((loudest + kSpectrumHeadroomDb) / 10.0) * 10.0);
    const double spectraTop = 100;
    const double spectrumGap = 80;
    const double spectrumHeight =
        picture.spectra.empty()
            ? 0
            : (560 - spectrumGap * static_cast<double>(picture.spectra.size() - 1)) /
                  static_cast<double>(picture.spectra.size());
    for (std::size_t i = 0; i < picture.spectra.size(); ++i)
    {
        const auto& spectrum = picture.spectra[i];
        const double top = spectraTop + static_cast<double>(i) * (spectrumHeight + spectrumGap);
        drawSpectrum(cr, spectrum,
                     {770, top, 590, spectrumHeight, 0.0, spectrum.sampleRate / 2000.0,
                      kSpectrumFloorDb, spectrumTop});
    }

    cairo_surface_flush(surface.get());
    errno = 0;
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), pending.path().c_str());
    const int systemError = errno;
    if (status != CAIRO_STATUS_SUCCESS)
        throw ToolError(
            "cannot write " + pending.target() + ": " +
            (systemError != 0 ? std::strerror(systemError) : cairo_status_to_string(status)));
    pending.commit();
}

} // namespace ferrovane::host
