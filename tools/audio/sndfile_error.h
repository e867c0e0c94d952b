#pragma once

#include <sndfile.h>

#include <string>

namespace ferrovane::host
{

// libsndfile's message for the last error of `file` (or of the last open,
// for null) as part of a sentence: without its "Error : " lead or a final
// point.
std::string sndfileError(SNDFILE* file);

} // namespace ferrovane::host
