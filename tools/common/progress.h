#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace ferrovane::host
{

// A one-line progress bar on standard error, redrawn in place: only when
// standard error is a terminal and the tool is not quiet. Every drawing fits
// the terminal's width (it never wraps), shows the time taken and, when the
// total is known, the time left; the bar is erased when the work is done.
class Progress
{
public:
    // `total` and what update() is given count frames of audio, at
    // `framesPerSecond`. A total of 0 is unknown: the line then shows the
    // audio done and the time taken.
    Progress(std::string label, std::size_t total, double framesPerSecond, bool quiet);
    ~Progress();

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::size_t done);

private:
    void finish();

    std::string label;
    std::size_t total;
    double framesPerSecond;
    bool enabled;
    bool drawn{false};
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDraw;
};

// The bar's line for `width` columns: at most width - 1 characters, so that
// the cursor never reaches the last column and the terminal never wraps.
std::string progressLine(const std::string& label, std::size_t done, std::size_t total,
                         double framesPerSecond, double elapsedSeconds, std::size_t width);

} // namespace ferrovane::host
