#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr auto kQuietTime = std::chrono::milliseconds(300);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kBarWidth = 40;

} // namespace

Progress::Progress(std::string label_, std::size_t total_)
    : label(std::move(label_))
    , total(total_)
    , enabled(::isatty(STDERR_FILENO) == 1)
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
    if (now - start < kQuietTime || (drawn && now - lastDraw < kRedrawInterval))
        return;
    lastDraw = now;
    draw(done);
}

void Progress::draw(std::size_t done)
{
    const double fraction =
        total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    const auto filled = static_cast<std::size_t>(fraction * kBarWidth);
    std::string bar(filled, '#');
    bar.append(kBarWidth - filled, '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%", label.c_str(), bar.c_str(),
                 static_cast<int>(fraction * 100.0));
    std::fflush(stderr);
    drawn = true;
}

void Progress::finish()
{
    if (!drawn)
        return;
    // Erase the bar so that whatever follows starts on a clean line.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn = false;
}

} // namespace ferrovane::host
