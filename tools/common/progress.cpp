/*
 * Draws a progress line on standard error and redraws it in place. An update first passes the
 * checks for a terminal and for the redraw interval, then measures the terminal again, so that a
 * resized window is followed. The text comes from a function that depends only on its arguments
 * and picks the fullest form that fits. The drawn flag ties the calls together: it lets the first
 * update through at once and tells the end whether there is a line to erase.
 */
#include "common/progress.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kDefaultWidth = 80;
constexpr std::size_t kMaxBarWidth = 40;
constexpr std::size_t kMinBarWidth = 5;

std::size_t terminalWidth()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
}

std::string clock(double seconds)
{
    // Rounded before it is split, so 59.6 seconds gives 1:00 and not 0:60.
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

std::string progressLine(const std::string& label, std::size_t done, std::size_t total,
                         double framesPerSecond, double elapsedSeconds, std::size_t width)
{
    const std::size_t room = width > 0 ? width - 1 : 0;
    if (total == 0)
    {
        // No share to show: the audio done and the time it took.
        const std::string audio = clock(static_cast<double>(done) / framesPerSecond) + " of audio";
        const std::string times = audio + ", " + clock(elapsedSeconds) + " elapsed";
        for (const std::string& line : {label + " " + times, times, audio})
            if (line.size() <= room)
                return line;
        return audio.substr(0, room);
    }
    // Capped because done may pass total: a share above 1 would make the time left negative and
    // the subtraction for the bar's dots wrap around.
    const double fraction = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100.0));
    // Assumes the rest runs at the average speed so far: 30 seconds for a quarter gives 30 * 0.75
    // / 0.25 = 90, shown as 1:30. At zero there is no speed to go by, and the division is avoided.
    const std::string left =
        fraction > 0.0 ? clock(elapsedSeconds * (1.0 - fraction) / fraction) : "--:--";
    const std::string times = clock(elapsedSeconds) + " elapsed, " + left + " left";

    // The richest line that fits: the bar shrinks first, then goes, then
    // the label, then the times.
    const std::string withoutBar = std::string(percent) + " " + times;
    // For the label "render" at 25% with those times, this is 6 + 4 + 28 = 38. A width of 80
    // leaves 41 columns, cut to a bar of 40 with 10 filled; below a width of 44 the bar is
    // dropped.
    const std::size_t frame = label.size() + 3 + 1 + withoutBar.size(); // "label [" "] "
    if (frame + kMinBarWidth <= room)
    {
        const std::size_t barWidth = std::min(kMaxBarWidth, room - frame);
        const auto filled = static_cast<std::size_t>(fraction * static_cast<double>(barWidth));
        return label + " [" + std::string(filled, '#') + std::string(barWidth - filled, '.') +
               "] " + withoutBar;
    }
    for (const std::string& line : {label + " " + withoutBar, withoutBar, std::string(percent)})
        if (line.size() <= room)
            return line;
    return std::string(percent).substr(0, room);
}

Progress::Progress(std::string label_, std::size_t total_, double framesPerSecond_, bool quiet)
    : label(std::move(label_))
    , total(total_)
    , framesPerSecond(framesPerSecond_)
    , enabled(!quiet && ::isatty(STDERR_FILENO) == 1)
    , start(std::chrono::steady_clock::now())
    , lastDraw(start)
{
}

Progress::~Progress()
{
    finish();
}

void Progress::update(std::size_t done)
{
    if (!enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn && now - lastDraw < kRedrawInterval)
        return;
    lastDraw = now;
    const std::chrono::duration<double> elapsed = now - start;
    // Back to the line's start, the new line, and the rest of the old one erased.
    std::fprintf(stderr, "\r%s\033[K",
                 progressLine(label, done, total, framesPerSecond, elapsed.count(), terminalWidth())
                     .c_str());
    std::fflush(stderr);
    drawn = true;
}

void Progress::finish()
{
    // Nothing is sent to standard error unless a line stands there, so a quiet or redirected run
    // gets no escape codes.
    if (!drawn)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn = false;
}

} // namespace ferrovane::host
