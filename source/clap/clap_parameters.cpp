/*
 * Translates parameters between three forms: the normalized 0 to 1 of the engine, the plain value
 * the CLAP host sees, and text. For the drive the plain value is the number shown to the user; for
 * the others it equals the normalized one. Text is produced and read by the VST 3 parameter
 * classes, held in one shared Vst3Parameters, so both formats show the same strings.
 */
#include "clap/clap_parameters.h"

#include "base/ustring.h"
#include "controller/bw_parameter.h"
#include "controller/drive_parameter.h"
#include "controller/hq_parameter.h"
#include "controller/parameter_description.h"
#include "dsp/clipper_engine.h"
#include "drive_text_scale.h"

#include <cstring>

namespace ferrovane::clap
{

namespace
{

namespace vst = Steinberg::Vst;

// The VST 3 controller's parameter of a row, made as the controller makes it.
struct Vst3Parameters
{
    vst::DriveParameter drive{parameterFlags(kDriveParameter),
                              static_cast<Steinberg::int32>(kDriveParameter.id)};
    vst::HQParameter hq{parameterFlags(kHQParameter),
                        static_cast<Steinberg::int32>(kHQParameter.id)};
    vst::BWParameter bw{parameterFlags(kBWParameter),
                        static_cast<Steinberg::int32>(kBWParameter.id)};
    vst::Parameter bypass{
        ferrovane::describeParameter(kBypassParameter, parameterFlags(kBypassParameter),
                                     static_cast<Steinberg::int32>(kBypassParameter.id))};

    // Compares addresses, not ids, so the definition must be the very object from the table. A
    // copy of kHQParameter would match nothing and fall through to drive.
    const vst::Parameter& of(const ParameterDefinition& definition) const
    {
        if (&definition == &kHQParameter)
            return hq;
        if (&definition == &kBWParameter)
            return bw;
        if (&definition == &kBypassParameter)
            return bypass;
        return drive;
    }
};

const Vst3Parameters& vst3Parameters()
{
    // Built on first use and then shared; C++ makes this initialisation happen once even if two
    // threads arrive together.
    static const Vst3Parameters parameters;
    return parameters;
}

bool isDrive(const ParameterDefinition& definition)
{
    return definition.id == kDriveParameter.id;
}

void copyName(char (&field)[CLAP_NAME_SIZE], const char* name)
{
    std::strncpy(field, name, CLAP_NAME_SIZE - 1);
    // strncpy writes no terminator when the name fills the space, so it is set by hand. With a
    // CLAP_NAME_SIZE of 256, a name of 300 characters is cut to 255.
    field[CLAP_NAME_SIZE - 1] = 0;
}

} // namespace

const ParameterDefinition* parameterWithId(clap_id id)
{
    for (const ParameterDefinition* definition : kParameters)
        if (definition->id == id)
            return definition;
    return nullptr;
}

clap_param_info_t describeParameter(const ParameterDefinition& definition)
{
    clap_param_info_t info{};
    info.id = definition.id;
    info.flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (definition.stepCount > 0)
        info.flags |= CLAP_PARAM_IS_STEPPED;
    if (definition.isBypass)
        info.flags |= CLAP_PARAM_IS_BYPASS;
    copyName(info.name, definition.title);
    // The range comes from converting both ends, so it stays in step with the values reported
    // later. A switch gets 0 to 1, the drive the two ends of its text scale.
    info.min_value = plainFromNormalized(definition, 0.0);
    info.max_value = plainFromNormalized(definition, 1.0);
    info.default_value = plainFromNormalized(definition, definition.defaultNormalized);
    return info;
}

double plainFromNormalized(const ParameterDefinition& definition, double normalized)
{
    return isDrive(definition) ? driveTextFromNormalized(normalized) : normalized;
}

// The inverse of plainFromNormalized. Outside the drive the value passes through unclamped.
double normalizedFromPlain(const ParameterDefinition& definition, double plain)
{
    return isDrive(definition) ? normalizedFromDriveText(plain) : plain;
}

bool textOfValue(const ParameterDefinition& definition, double plain, char* text,
                 std::uint32_t capacity)
{
    if (text == nullptr || capacity == 0)
        return false;
    // The drive's plain value is already the number to show, so it is formatted directly; the
    // others are turned back to normalized, which is what toString takes.
    vst::String128 wide{};
    if (isDrive(definition))
        vst::DriveParameter::shownToString(plain, wide);
    else
        vst3Parameters().of(definition).toString(normalizedFromPlain(definition, plain), wide);
    // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
    // units, so 3 per unit plus the terminator is enough.
    char utf8[Steinberg::kString128Units * 3 + 1];
    const Steinberg::int32 length =
        Steinberg::utf16ToUtf8(utf8, sizeof utf8, wide, Steinberg::kString128Units);
    // The terminator needs a byte as well: a text of 5 bytes is refused at capacity 5 and fits at
    // 6. Text that does not fit is refused whole, not cut, and the host's buffer stays untouched.
    if (length < 0 || static_cast<std::uint32_t>(length) >= capacity)
        return false;
    std::memcpy(text, utf8, static_cast<std::size_t>(length));
    text[length] = 0;
    return true;
}

bool valueOfText(const ParameterDefinition& definition, const char* text, double& plain)
{
    if (text == nullptr)
        return false;
    vst::String128 wide{};
    Steinberg::utf8ToUtf16(wide, Steinberg::kString128Units, text);
    const Vst3Parameters& parameters = vst3Parameters();
    // shownFromString yields the plain value itself, so the drive skips the step through a
    // normalized number that the switches take below.
    if (isDrive(definition))
        return parameters.drive.shownFromString(wide, plain);
    double normalized = 0.0;
    if (!parameters.of(definition).fromString(wide, normalized))
        return false;
    // A stepped value: the state the VST 3 parameter's number switches to.
    plain = switchIsOn(normalized) ? 1.0 : 0.0;
    return true;
}

} // namespace ferrovane::clap
