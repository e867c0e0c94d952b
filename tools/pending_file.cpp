#include "pending_file.h"

#include "tool_error.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

// The signal handler may only use what was prepared before the signal: the
// names live in fixed buffers and are published through atomics.
constexpr std::size_t kMaxPending = 4;
constexpr std::size_t kMaxPathLength = 4096;
std::array<std::array<char, kMaxPathLength>, kMaxPending> pendingNames{};
std::array<std::atomic<bool>, kMaxPending> pendingUsed{};

void removePendingAndExit(int signalNumber)
{
    for (std::size_t i = 0; i < kMaxPending; ++i)
        if (pendingUsed[i].load())
            ::unlink(pendingNames[i].data());
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

int registerPending(const std::string& name)
{
    static const bool handlersInstalled = []
    {
        std::signal(SIGINT, removePendingAndExit);
        std::signal(SIGTERM, removePendingAndExit);
        return true;
    }();
    (void)handlersInstalled;
    if (name.size() >= kMaxPathLength)
        return -1;
    for (std::size_t i = 0; i < kMaxPending; ++i)
    {
        if (pendingUsed[i].load())
            continue;
        std::memcpy(pendingNames[i].data(), name.c_str(), name.size() + 1);
        pendingUsed[i].store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void unregisterPending(const std::string& name)
{
    for (std::size_t i = 0; i < kMaxPending; ++i)
        if (pendingUsed[i].load() && name == pendingNames[i].data())
            pendingUsed[i].store(false);
}

std::string temporaryNameFor(const std::string& finalPath)
{
    const auto slash = finalPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : finalPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    return folder + "." + base + ".part-" + std::to_string(::getpid());
}

} // namespace

PendingFile::PendingFile(std::string finalPath_)
    : finalPath(std::move(finalPath_))
    , temporaryPath(temporaryNameFor(finalPath))
{
    registerPending(temporaryPath);
}

PendingFile::~PendingFile()
{
    if (!committed)
        ::unlink(temporaryPath.c_str());
    unregisterPending(temporaryPath);
}

void PendingFile::commit()
{
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0)
        throw ToolError("cannot write " + finalPath + ": " + std::strerror(errno));
    committed = true;
}

} // namespace ferrovane::host
