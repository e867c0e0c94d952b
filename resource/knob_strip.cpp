// A machined knob: a knurled black skirt under a spun-aluminium cap with a
// white pointer line. The light comes from above and stays put while the
// knob turns, so only the knurling and the pointer rotate from frame to frame.
#include "knob_strip.h"

#include "artwork.h"

#include <cmath>
#include <numbers>

namespace Ferrovane::Artwork
{

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kCentre = kKnobSize / 2.0;
constexpr double kSkirtRadius = 21.0;
constexpr double kCapRadius = 16.0;
constexpr int kKnurlRidges = 40;

// Spun metal reflects the light in two opposite lobes across its face.
double spunBrightness(double angle)
{
    const double lobe = std::pow(std::abs(std::cos(angle - kPi / 4)), 6.0);
    const double fromAbove = 0.5 - 0.5 * std::sin(angle); // angle measured clockwise from +x
    return 0.32 + 0.10 * fromAbove + 0.30 * lobe;
}

void setGrey(cairo_pattern_t* mesh, int corner, double level)
{
    cairo_mesh_pattern_set_corner_color_rgb(mesh, static_cast<unsigned>(corner), level,
                                            level * 1.01, level * 1.04);
}

// Stays inside the frame, so no edge of it shows on the panel.
void dropShadow(cairo_t* cr)
{
    constexpr double kDrop = 1.0;
    constexpr double kReach = kCentre - kDrop - 0.5;
    cairo_pattern_t* shadow = cairo_pattern_create_radial(
        kCentre, kCentre + kDrop, kSkirtRadius - 2.0, kCentre, kCentre + kDrop, kReach);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, kCentre, kCentre + kDrop, kReach, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

void skirt(cairo_t* cr, double rotation)
{
    cairo_pattern_t* body =
        cairo_pattern_create_linear(0, kCentre - kSkirtRadius, 0, kCentre + kSkirtRadius);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 0.22, 0.225, 0.24);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 0.07, 0.07, 0.08);
    cairo_set_source(cr, body);
    cairo_arc(cr, kCentre, kCentre, kSkirtRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Knurling: ridges that catch the light on the upper half.
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < kKnurlRidges; ++i)
    {
        const double a = rotation + 2 * kPi * i / kKnurlRidges;
        const double dx = std::sin(a);
        const double dy = -std::cos(a);
        const double lit = 0.5 + 0.5 * (-dy * 0.8 - dx * 0.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.22 * lit * lit);
        cairo_move_to(cr, kCentre + dx * (kCapRadius + 1.8), kCentre + dy * (kCapRadius + 1.8));
        cairo_line_to(cr, kCentre + dx * (kSkirtRadius - 0.4), kCentre + dy * (kSkirtRadius - 0.4));
        cairo_stroke(cr);
    }

    // A thin dark edge keeps the silhouette crisp against the panel.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, kCentre, kCentre, kSkirtRadius - 0.4, 0, 2 * kPi);
    cairo_stroke(cr);
}

void cap(cairo_t* cr)
{
    // A dark chamfer between skirt and cap.
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.055);
    cairo_arc(cr, kCentre, kCentre, kCapRadius + 1.2, 0, 2 * kPi);
    cairo_fill(cr);

    // The spun face: a fan of triangles whose colours follow the angle.
    constexpr int kSlices = 120;
    cairo_pattern_t* face = cairo_pattern_create_mesh();
    const double reach = kCapRadius * 1.1;
    for (int i = 0; i < kSlices; ++i)
    {
        const double a0 = 2 * kPi * i / kSlices;
        const double a1 = 2 * kPi * (i + 1) / kSlices;
        const double b0 = spunBrightness(a0);
        const double b1 = spunBrightness(a1);
        cairo_mesh_pattern_begin_patch(face);
        cairo_mesh_pattern_move_to(face, kCentre, kCentre);
        cairo_mesh_pattern_line_to(face, kCentre + reach * std::cos(a0),
                                   kCentre + reach * std::sin(a0));
        cairo_mesh_pattern_line_to(face, kCentre + reach * std::cos(a1),
                                   kCentre + reach * std::sin(a1));
        setGrey(face, 0, (b0 + b1) / 2);
        setGrey(face, 1, b0);
        setGrey(face, 2, b1);
        cairo_mesh_pattern_end_patch(face);
    }
    cairo_set_source(cr, face);
    cairo_arc(cr, kCentre, kCentre, kCapRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(face);

    // Faint concentric turning marks.
    cairo_set_line_width(cr, 0.5);
    for (double r = 2.0; r < kCapRadius - 0.5; r += 1.3)
    {
        cairo_set_source_rgba(cr, 0, 0, 0, std::fmod(r * 7.3, 1.0) < 0.5 ? 0.05 : 0.0);
        cairo_arc(cr, kCentre, kCentre, r, 0, 2 * kPi);
        cairo_stroke(cr);
    }

    // Light catching the upper rim, shade on the lower.
    cairo_pattern_t* rim =
        cairo_pattern_create_linear(0, kCentre - kCapRadius, 0, kCentre + kCapRadius);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 0, 0, 0, 0.45);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, kCentre, kCentre, kCapRadius - 0.5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

void pointer(cairo_t* cr, double angle)
{
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // An engraved groove under the line...
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 3.2);
    cairo_move_to(cr, kCentre + dx * 5.5, kCentre + dy * 5.5 + 0.6);
    cairo_line_to(cr, kCentre + dx * (kCapRadius - 2.0), kCentre + dy * (kCapRadius - 2.0) + 0.6);
    cairo_stroke(cr);

    // ...filled with white, carried on across the skirt.
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, kCentre + dx * 5.5, kCentre + dy * 5.5);
    cairo_line_to(cr, kCentre + dx * (kCapRadius - 2.0), kCentre + dy * (kCapRadius - 2.0));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, kCentre + dx * (kCapRadius + 1.6), kCentre + dy * (kCapRadius + 1.6));
    cairo_line_to(cr, kCentre + dx * (kSkirtRadius - 0.2), kCentre + dy * (kSkirtRadius - 0.2));
    cairo_stroke(cr);
}

} // namespace

cairo_surface_t* drawKnobStrip(double scale)
{
    const int side = scaledLength(kKnobSize, scale);
    cairo_surface_t* strip =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side * kKnobFrames);
    cairo_t* cr = cairo_create(strip);
    for (int frame = 0; frame < kKnobFrames; ++frame)
    {
        const double angle = knobAngle(static_cast<double>(frame) / (kKnobFrames - 1));
        cairo_save(cr);
        cairo_rectangle(cr, 0, frame * side, side, side);
        cairo_clip(cr);
        cairo_translate(cr, 0, frame * side);
        cairo_scale(cr, scale, scale);
        dropShadow(cr);
        skirt(cr, angle);
        cap(cr);
        pointer(cr, angle);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return strip;
}

} // namespace Ferrovane::Artwork
