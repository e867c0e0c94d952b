#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace ferrovane::host
{

// A one-line progress bar on standard error. It draws only when standard
// error is a terminal and the work has already taken a moment, so short runs
// and redirected output stay clean.
class Progress
{
public:
    Progress(std::string label, std::size_t total);
    ~Progress();

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::size_t done);
    // Clears the bar's line.
    void finish();

private:
    void draw(std::size_t done);

    std::string label;
    std::size_t total;
    bool enabled;
    bool drawn{false};
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDraw;
};

} // namespace ferrovane::host
