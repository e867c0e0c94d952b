// The four parameters as CLAP describes them: ids, flags and ranges from the
// parameter table, values in plain units (Drive in dB on its shown scale, a
// switch 0 or 1), and the VST 3 controller's own texts for them.
#pragma once

#include "clap/ext/params.h"
#include "parameter_table.h"

#include <cstdint>

namespace ferrovane::clap
{

// In the order the VST 3 controller registers them.
inline constexpr const ParameterDefinition* kParameters[] = {&kDriveParameter, &kHQParameter,
                                                             &kBWParameter, &kBypassParameter};
inline constexpr std::uint32_t kParameterCount = 4;

// The row of `id`, or null.
const ParameterDefinition* parameterWithId(clap_id id);

clap_param_info_t describeParameter(const ParameterDefinition& definition);

// A normalized value in the parameter's plain units, and back.
double plainFromNormalized(const ParameterDefinition& definition, double normalized);
double normalizedFromPlain(const ParameterDefinition& definition, double plain);

// The text the VST 3 controller shows for the same value, into `text` of
// `capacity` bytes with its terminating zero; false when it does not fit.
bool textOfValue(const ParameterDefinition& definition, double plain, char* text,
                 std::uint32_t capacity);
// The value the VST 3 controller reads from the text (UTF-8), in plain
// units; a switch as 0 or 1. False, with `plain` untouched, when it reads none.
bool valueOfText(const ParameterDefinition& definition, const char* text, double& plain);

} // namespace ferrovane::clap
