/*
 * Builds both plug-in descriptors as compile-time constants, pairs each with its channel count and
 * port names, and finds a variant by its id. Everything has static storage, so pointers handed out
 * stay valid while the module is loaded.
 */
#include "clap/clap_variants.h"

#include "clap/ext/audio_ports.h"
#include "clap/plugin_features.h"
#include "module/module_identity.h"

#include <cstring>

namespace ferrovane::clap
{

namespace
{

// The ids name the plug-ins in hosts' sessions and stay as they are, as
// class IDs do: reverse-domain under the vendor's domain, vornhage.example.
constexpr char kStereoId[] = "example.vornhage.ferrovane.stereo";
constexpr char kMonoId[] = "example.vornhage.ferrovane.mono";
constexpr char kDescription[] = "A soft clipper with eightfold oversampling";

// CLAP reads a feature list up to its null entry, so that must stay last.
constexpr const char* kStereoFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
                                           CLAP_PLUGIN_FEATURE_DISTORTION,
                                           CLAP_PLUGIN_FEATURE_STEREO, nullptr};
constexpr const char* kMonoFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
                                         CLAP_PLUGIN_FEATURE_DISTORTION, CLAP_PLUGIN_FEATURE_MONO,
                                         nullptr};

constexpr clap_plugin_descriptor_t describe(const char* id, const char* name,
                                            const char* const* features)
{
    // The values are positional, in the field order of clap_plugin_descriptor_t; two swapped
    // strings would still compile.
    return {kClapVersion,       id,      name, FERROVANE_VENDOR,
            FERROVANE_HOMEPAGE, "",      "",   FERROVANE_MODULE_VERSION,
            kDescription,       features};
}

constexpr clap_plugin_descriptor_t kStereoDescriptor =
    describe(kStereoId, FERROVANE_PLUGIN_NAME, kStereoFeatures);
// The suffix is joined by literal concatenation, so the name macro must remain a string literal.
constexpr clap_plugin_descriptor_t kMonoDescriptor =
    describe(kMonoId, FERROVANE_PLUGIN_NAME " Mono", kMonoFeatures);

} // namespace

// Variant keeps a reference to its descriptor, not a copy.
const Variant kStereoVariant{kStereoDescriptor, 2, CLAP_PORT_STEREO, "Stereo In", "Stereo Out"};
const Variant kMonoVariant{kMonoDescriptor, 1, CLAP_PORT_MONO, "Mono In", "Mono Out"};

const Variant* variantWithId(const char* id)
{
    if (id == nullptr)
        return nullptr;
    // The match is exact and case-sensitive.
    for (const Variant* variant : kVariants)
        if (std::strcmp(variant->descriptor.id, id) == 0)
            return variant;
    return nullptr;
}

} // namespace ferrovane::clap
