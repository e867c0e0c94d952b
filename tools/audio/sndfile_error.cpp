#include "audio/sndfile_error.h"

#include <string_view>

namespace ferrovane::host
{

std::string sndfileError(SNDFILE* file)
{
    if (sf_error(file) == SF_ERR_UNRECOGNISED_FORMAT)
        return "it is not in a format libsndfile reads";
    std::string text = sf_strerror(file);
    constexpr std::string_view kLead = "Error : ";
    if (text.rfind(kLead, 0) == 0)
        text.erase(0, kLead.size());
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace ferrovane::host
