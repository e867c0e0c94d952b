// Dark brushed aluminium with an engraved border, two screws, the name plate,
// the Drive scale around the knob and the switch labels, printed in warm
// white.
#include "background_panel.h"

#include "artwork.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace Ferrovane::Artwork
{

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kKnobCentreX = kKnobLeft + kKnobSize / 2.0;
constexpr double kKnobCentreY = kKnobTop + kKnobSize / 2.0;
constexpr double kSwitchCentreY = kSwitchTop + kSwitchSize / 2.0;
constexpr double kHQCentreX = kHQLeft + kSwitchSize / 2.0;
constexpr double kBWCentreX = kBWRight - kSwitchSize / 2.0;

constexpr double kInk[] = {0.90, 0.88, 0.84};
constexpr double kAccent[] = {0.93, 0.30, 0.20};

// A fixed pseudo-random sequence, so that every run draws the same grain.
class Grain
{
public:
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967295.0 - 0.5;
    }

private:
    std::uint32_t state = 0x2545F491u;
};

void metal(cairo_t* cr, cairo_surface_t* surface)
{
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, kPanelHeight);
    cairo_pattern_add_color_stop_rgb(base, 0.0, 0.215, 0.225, 0.24);
    cairo_pattern_add_color_stop_rgb(base, 1.0, 0.125, 0.13, 0.14);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);

    // Brushing: every row gets its own brightness and long horizontal
    // streaks, smoothed along the row only.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Grain grain;
    // Per pixel of the image, whatever its scale.
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y)
    {
        const double row = grain.next() * 5.0;
        double streak = grain.next() * 6.0;
        auto* pixels = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
        {
            streak = streak * 0.93 + grain.next() * 1.6;
            const double delta = row + streak + grain.next() * 1.5;
            std::uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
            {
                const double channel = static_cast<double>((pixels[x] >> shift) & 0xFF) + delta;
                out |= static_cast<std::uint32_t>(std::clamp(std::lround(channel), 0L, 255L))
                       << shift;
            }
            pixels[x] = out;
        }
    }
    cairo_surface_mark_dirty(surface);

    // A soft sheen across the upper half, darker edges.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(
        kPanelWidth * 0.45, kPanelHeight * 0.2, 10, kPanelWidth * 0.5, kPanelHeight * 0.4, 120);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(sheen, 0.6, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 0, 0, 0, 0.25);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
}

// A groove cut into the metal: a dark line with a lit lower lip.
void groove(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_move_to(cr, x0, y0 + 1);
    cairo_line_to(cr, x1, y1 + 1);
    cairo_stroke(cr);
}

void edges(cairo_t* cr)
{
    // Bevel of the panel itself.
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_move_to(cr, 0.5, kPanelHeight);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, kPanelWidth, 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_move_to(cr, kPanelWidth - 0.5, 0);
    cairo_line_to(cr, kPanelWidth - 0.5, kPanelHeight - 0.5);
    cairo_line_to(cr, 0, kPanelHeight - 0.5);
    cairo_stroke(cr);

    // An engraved frame inset from the edge.
    const double inset = 2.0;
    const double radius = 3.0;
    for (int lip = 0; lip < 2; ++lip)
    {
        const double x0 = inset + lip;
        const double y0 = inset + lip;
        const double x1 = kPanelWidth - inset - 1 + lip;
        const double y1 = kPanelHeight - inset - 1 + lip;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - radius, y0 + radius, radius, -kPi / 2, 0);
        cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, kPi / 2);
        cairo_arc(cr, x0 + radius, y1 - radius, radius, kPi / 2, kPi);
        cairo_arc(cr, x0 + radius, y0 + radius, radius, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        if (lip == 0)
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        else
            cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
        cairo_stroke(cr);
    }
}

void screw(cairo_t* cr, double cx, double cy, double slotAngle)
{
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_arc(cr, cx, cy + 0.5, 3.4, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_t* head = cairo_pattern_create_linear(cx - 3, cy - 3, cx + 3, cy + 3);
    cairo_pattern_add_color_stop_rgb(head, 0.0, 0.72, 0.73, 0.75);
    cairo_pattern_add_color_stop_rgb(head, 1.0, 0.26, 0.27, 0.29);
    cairo_set_source(cr, head);
    cairo_arc(cr, cx, cy, 3.0, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, cx - 2.4 * std::cos(slotAngle), cy - 2.4 * std::sin(slotAngle));
    cairo_line_to(cr, cx + 2.4 * std::cos(slotAngle), cy + 2.4 * std::sin(slotAngle));
    cairo_stroke(cr);
}

// A shallow round seat pressed into the panel under a control.
void seat(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, radius * 0.6, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, shade);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

enum class Align
{
    Left,
    Centre,
    Right
};

// Printed text on a baseline, with extra spacing between the letters.
void legend(cairo_t* cr, const std::string& text, double x, double baseline, double size,
            double spacing, Align align, const double (&colour)[3])
{
    cairo_select_font_face(cr, kLegendFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);

    // Walk the UTF-8 text one character at a time.
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();)
    {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    double width = spacing * (static_cast<double>(characters.size()) - 1);
    for (const std::string& character : characters)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, character.c_str(), &extents);
        width += extents.x_advance;
    }
    double pen = align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
    pen = std::round(pen);
    for (int pass = 0; pass < 2; ++pass)
    {
        // A faint dark copy one pixel below lifts the print off the metal.
        double at = pen;
        if (pass == 0)
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        else
            cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
        for (const std::string& character : characters)
        {
            cairo_move_to(cr, at, baseline + (pass == 0 ? 1 : 0));
            cairo_show_text(cr, character.c_str());
            cairo_text_extents_t extents;
            cairo_text_extents(cr, character.c_str(), &extents);
            at += extents.x_advance + spacing;
        }
    }
}

void driveScale(cairo_t* cr)
{
    // Major ticks every 6 dB of the -18 ... +18 scale, minor ones between.
    constexpr int kTicks = 13;
    constexpr double kArcRadius = 26.0;
    cairo_set_source_rgb(cr, kInk[0], kInk[1], kInk[2]);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 0.9);
    cairo_arc(cr, kKnobCentreX, kKnobCentreY, kArcRadius, knobAngle(0) - kPi / 2,
              knobAngle(1) - kPi / 2);
    cairo_stroke(cr);
    for (int i = 0; i < kTicks; ++i)
    {
        const bool major = i % 2 == 0;
        const double a = knobAngle(static_cast<double>(i) / (kTicks - 1));
        const double dx = std::sin(a);
        const double dy = -std::cos(a);
        const double outer = kArcRadius + (major ? 5.0 : 3.0);
        cairo_set_line_width(cr, major ? 1.3 : 0.9);
        cairo_move_to(cr, kKnobCentreX + dx * (kArcRadius - 0.45),
                      kKnobCentreY + dy * (kArcRadius - 0.45));
        cairo_line_to(cr, kKnobCentreX + dx * outer, kKnobCentreY + dy * outer);
        cairo_stroke(cr);
    }

    // The centre mark in the accent colour.
    cairo_set_source_rgb(cr, kAccent[0], kAccent[1], kAccent[2]);
    cairo_arc(cr, kKnobCentreX, kKnobCentreY - kArcRadius - 7.5, 1.2, 0, 2 * kPi);
    cairo_fill(cr);

    const double endX = std::sin(knobAngle(1)) * (kArcRadius + 7.0);
    const double endY = kKnobCentreY - std::cos(knobAngle(1)) * (kArcRadius + 7.0) + 6.0;
    legend(cr,
           "\xE2\x88\x92"
           "18",
           kKnobCentreX - endX, endY, 7.5, 0.0, Align::Centre, kInk);
    legend(cr, "+18", kKnobCentreX + endX, endY, 7.5, 0.0, Align::Centre, kInk);
    legend(cr, "dB", kKnobCentreX, kKnobTop + kKnobSize + 8.0, 7.5, 0.3, Align::Centre, kInk);
    legend(cr, "DRIVE", kKnobCentreX, kKnobCentreY - kArcRadius - 12.0, 9.0, 1.6, Align::Centre,
           kInk);
}

} // namespace

cairo_surface_t* drawBackgroundPanel(double scale)
{
    cairo_surface_t* panel = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, scaledLength(kPanelWidth, scale), scaledLength(kPanelHeight, scale));
    cairo_t* cr = cairo_create(panel);
    cairo_scale(cr, scale, scale);
    cairo_font_options_t* font = cairo_font_options_create();
    cairo_font_options_set_antialias(font, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(font, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(font, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, font);
    cairo_font_options_destroy(font);

    metal(cr, panel);
    edges(cr);
    screw(cr, 10.5, 10.5, 0.6);
    screw(cr, kPanelWidth - 10.5, 10.5, 2.1);

    legend(cr, "FERROVANE", kPanelWidth / 2.0, 15.0, 8.0, 2.2, Align::Centre, kAccent);
    groove(cr, 22, 20.5, kPanelWidth - 22, 20.5);

    seat(cr, kKnobCentreX, kKnobCentreY + 1.0, kKnobSize / 2.0);
    driveScale(cr);

    seat(cr, kHQCentreX, kSwitchCentreY + 0.5, kSwitchSize / 2.0 + 1.5);
    seat(cr, kBWCentreX, kSwitchCentreY + 0.5, kSwitchSize / 2.0 + 1.5);
    legend(cr, "HQ", kHQLeft - 2.5, kSwitchCentreY + 3.0, 7.5, 0.3, Align::Right, kInk);
    legend(cr, "BW", kBWRight + 2.5, kSwitchCentreY + 3.0, 7.5, 0.3, Align::Left, kInk);

    cairo_destroy(cr);
    return panel;
}

bool legendFontInstalled()
{
    FcPattern* wanted = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, kLegendFamily, FC_WEIGHT,
                                       FcTypeInteger, FC_WEIGHT_BOLD, nullptr);
    if (!wanted)
        return false;
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (!found)
        return false;
    // A face lists every family it belongs to; the match must be one of ours,
    // in bold, not a fallback.
    bool installed = false;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        installed =
            installed || std::string(reinterpret_cast<const char*>(family)) == kLegendFamily;
    int weight = 0;
    installed = installed && FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                weight == FC_WEIGHT_BOLD;
    FcPatternDestroy(found);
    return installed;
}

} // namespace Ferrovane::Artwork
