/*
 * Turns libsndfile's error state and the errno the caller saved into a phrase for the tool's
 * messages, preferring the system's text where errno explains the failure.
 */
#include "audio/sndfile_error.h"

#include <cstring>
#include <string_view>

namespace ferrovane::host
{
namespace
{

std::string withoutLead(std::string text, std::string_view lead)
{
    if (text.rfind(lead, 0) == 0)
        text.erase(0, lead.size());
    return text;
}

// libsndfile's text as part of a sentence: without its leads or a final point.
std::string sentencePart(std::string text)
{
    // The order matters: "Error : System error : x." loses both leads here, then its point below,
    // and becomes "x".
    text = withoutLead(withoutLead(std::move(text), "Error : "), "System error : ");
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

std::string sndfileError(SNDFILE* file, int systemError)
{
    const int error = sf_error(file);
    if (error == SF_ERR_UNRECOGNISED_FORMAT)
        return "it is not in a format libsndfile reads";
    // With errno 0, strerror would describe a success, so libsndfile's own text serves instead.
    if (error == SF_ERR_SYSTEM && systemError != 0)
        return std::strerror(systemError);
    return sentencePart(sf_strerror(file));
}

std::string sndfileCloseError(int error, int systemError)
{
    if (systemError != 0)
        return std::strerror(systemError);
    // Other numbers are shown as they are, without asking libsndfile for a text.
    if (error == SF_ERR_MALFORMED_FILE || error == SF_ERR_UNSUPPORTED_ENCODING)
        return sentencePart(sf_error_number(error));
    return "libsndfile could not complete it (error " + std::to_string(error) + ")";
}

} // namespace ferrovane::host
