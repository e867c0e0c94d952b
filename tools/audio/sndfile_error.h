#pragma once

#include <sndfile.h>

#include <string>

namespace ferrovane::host
{

// Why a libsndfile call failed, in the tool's words, to follow "cannot read
// X: " or "cannot write X: ". `systemError` is errno just after the call:
// when the system refused, it is that error's text.

// The last error of `file`, or of the last open for null.
std::string sndfileError(SNDFILE* file, int systemError);
// An error number that sf_close returned, which need not be one of
// libsndfile's (whose sf_error_number would print to standard output).
std::string sndfileCloseError(int error, int systemError);

} // namespace ferrovane::host
