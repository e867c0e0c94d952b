#include "analysis_picture.h"

#include "file_formats.h"
#include "tool_error.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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
constexpr double kSpectrumTopDb = 0.0;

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

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0.0,
          bool bold = false)
{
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

    // Legend in the empty upper-left corner.
    const double legendX = axes.left + 16;
    double legendY = axes.top + 24;
    for (std::size_t i = 0; i < picture.curves.size(); ++i, legendY += 20)
    {
        setColour(cr, curveColour(i, picture.curves.size()));
        cairo_set_line_width(cr, 3.0);
        cairo_move_to(cr, legendX, legendY - 4);
        cairo_line_to(cr, legendX + 24, legendY - 4);
        cairo_stroke(cr);
        setColour(cr, kInk);
        text(cr, legendX + 32, legendY, picture.curves[i].label, 12);
    }
}

void drawSpectrum(cairo_t* cr, const SpectrumPlot& spectrum, const Axes& axes)
{
    setColour(cr, kInk);
    text(cr, axes.left, axes.top - 14, spectrum.title, 15, 0.0, true);
    setColour(cr, kAliasLine);
    text(cr, axes.left + axes.width, axes.top - 14, spectrum.note, 13, 1.0);
    setColour(cr, kInk);
    drawFrame(cr, axes, 2.0, 20.0, "%.0f", "%.0f", "frequency (kHz)", "level (dBFS)");
    if (spectrum.db.size() < 2)
        return;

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

bool fileTypeIsPng(const std::string& path)
{
    std::string extension = extensionOf(path);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "png";
}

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

    const double spectrumTop = 100;
    const double spectrumGap = 80;
    const double spectrumHeight =
        picture.spectra.empty()
            ? 0
            : (560 - spectrumGap * static_cast<double>(picture.spectra.size() - 1)) /
                  static_cast<double>(picture.spectra.size());
    for (std::size_t i = 0; i < picture.spectra.size(); ++i)
    {
        const auto& spectrum = picture.spectra[i];
        const double top = spectrumTop + static_cast<double>(i) * (spectrumHeight + spectrumGap);
        drawSpectrum(cr, spectrum,
                     {770, top, 590, spectrumHeight, 0.0, spectrum.sampleRate / 2000.0,
                      kSpectrumFloorDb, kSpectrumTopDb});
    }

    cairo_surface_flush(surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), pending.path().c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw ToolError("cannot write " + pending.target() + ": " + cairo_status_to_string(status));
    pending.commit();
}

} // namespace ferrovane::host
