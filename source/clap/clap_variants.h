// The two CLAP plug-ins of the module, mono and stereo: their descriptors
// and their one main input and output port.
#pragma once

#include "clap/plugin.h"

#include <cstdint>

namespace ferrovane::clap
{

struct Variant
{
    const clap_plugin_descriptor_t& descriptor;
    std::uint32_t channels;
    // CLAP_PORT_MONO or CLAP_PORT_STEREO.
    const char* portType;
    const char* inputName;
    const char* outputName;
};

extern const Variant kStereoVariant;
extern const Variant kMonoVariant;
// In the factory's index order.
inline constexpr const Variant* kVariants[] = {&kStereoVariant, &kMonoVariant};

// The variant whose descriptor has `id`, or null.
const Variant* variantWithId(const char* id);

} // namespace ferrovane::clap
