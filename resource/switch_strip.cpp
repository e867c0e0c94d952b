// A push button with a lamp: a chrome bezel around a domed lens, grey when
// unlit, glowing red when lit.
#include "switch_strip.h"

#include "artwork.h"

#include <numbers>

namespace Ferrovane::Artwork
{

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kCentre = kSwitchSize / 2.0;
constexpr double kBezelRadius = 8.3;
constexpr double kLensRadius = 5.6;

struct Rgb
{
    double r, g, b;
};

struct LensColours
{
    Rgb centre, middle, edge;
};

void bezel(cairo_t* cr)
{
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_arc(cr, kCentre, kCentre + 0.6, kBezelRadius + 0.5, 0, 2 * kPi);
    cairo_fill(cr);

    cairo_pattern_t* ring =
        cairo_pattern_create_linear(0, kCentre - kBezelRadius, 0, kCentre + kBezelRadius);
    cairo_pattern_add_color_stop_rgb(ring, 0.0, 0.78, 0.79, 0.82);
    cairo_pattern_add_color_stop_rgb(ring, 0.45, 0.42, 0.43, 0.46);
    cairo_pattern_add_color_stop_rgb(ring, 1.0, 0.16, 0.165, 0.18);
    cairo_set_source(cr, ring);
    cairo_arc(cr, kCentre, kCentre, kBezelRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);

    // The well the lens sits in, lit from above so its lower inner wall shines.
    cairo_pattern_t* well =
        cairo_pattern_create_linear(0, kCentre - kLensRadius - 1.2, 0, kCentre + kLensRadius + 1.2);
    cairo_pattern_add_color_stop_rgb(well, 0.0, 0.04, 0.04, 0.045);
    cairo_pattern_add_color_stop_rgb(well, 1.0, 0.30, 0.31, 0.33);
    cairo_set_source(cr, well);
    cairo_arc(cr, kCentre, kCentre, kLensRadius + 1.2, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
}

void lens(cairo_t* cr, const LensColours& colours, bool lit)
{
    cairo_pattern_t* dome = cairo_pattern_create_radial(kCentre - 0.8, kCentre - 1.0, 0.3, kCentre,
                                                        kCentre, kLensRadius);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, colours.centre.r, colours.centre.g,
                                     colours.centre.b);
    cairo_pattern_add_color_stop_rgb(dome, 0.45, colours.middle.r, colours.middle.g,
                                     colours.middle.b);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, colours.edge.r, colours.edge.g, colours.edge.b);
    cairo_set_source(cr, dome);
    cairo_arc(cr, kCentre, kCentre, kLensRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);

    if (lit)
    {
        // The glow spills over the bezel's inner edge.
        cairo_pattern_t* glow = cairo_pattern_create_radial(kCentre, kCentre, kLensRadius - 0.5,
                                                            kCentre, kCentre, kBezelRadius);
        cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.2, 0.1, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.2, 0.1, 0.0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, kCentre, kCentre, kBezelRadius, 0, 2 * kPi);
        cairo_arc_negative(cr, kCentre, kCentre, kLensRadius, 2 * kPi, 0);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    // A reflection of the light on the dome.
    cairo_save(cr);
    cairo_translate(cr, kCentre - 1.6, kCentre - 2.4);
    cairo_scale(cr, 2.4, 1.4);
    cairo_pattern_t* glint = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glint, 0.0, 1, 1, 1, lit ? 0.75 : 0.55);
    cairo_pattern_add_color_stop_rgba(glint, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, glint);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glint);
    cairo_restore(cr);
}

} // namespace

cairo_surface_t* drawSwitchStrip(double scale)
{
    static const LensColours unlit{{0.52, 0.53, 0.55}, {0.33, 0.34, 0.36}, {0.17, 0.17, 0.19}};
    static const LensColours lit{{1.0, 0.80, 0.66}, {0.98, 0.16, 0.08}, {0.55, 0.02, 0.01}};

    const int side = scaledLength(kSwitchSize, scale);
    cairo_surface_t* strip =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side * kSwitchFrames);
    cairo_t* cr = cairo_create(strip);
    for (int frame = 0; frame < kSwitchFrames; ++frame)
    {
        const bool on = frame == 1;
        cairo_save(cr);
        cairo_rectangle(cr, 0, frame * side, side, side);
        cairo_clip(cr);
        cairo_translate(cr, 0, frame * side);
        cairo_scale(cr, scale, scale);
        bezel(cr);
        lens(cr, on ? lit : unlit, on);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return strip;
}

} // namespace Ferrovane::Artwork
