#include "hosting/xvfbserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Steinberg::Vst::Hosting
{

namespace
{

constexpr int kStartTimeoutMs = 10000;

void stopProcess(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(std::string& error)
{
    int fds[2];
    if (::pipe(fds) != 0)
    {
        error = "cannot make a pipe for Xvfb";
        return nullptr;
    }
    // The read end stays with us alone.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string writeFd = std::to_string(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "cannot start Xvfb";
        return nullptr;
    }
    if (pid == 0)
    {
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0)
        {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        // -displayfd: Xvfb picks a free display and writes its number when ready.
        ::execlp("Xvfb", "Xvfb", "-displayfd", writeFd.c_str(), "-screen", "0", "640x480x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);

    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, kStartTimeoutMs) > 0)
    {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty())
    {
        stopProcess(pid);
        error = "Xvfb did not start (is the xvfb package installed?)";
        return nullptr;
    }

    std::unique_ptr<std::string> previous;
    if (const char* current = std::getenv("DISPLAY"))
        previous = std::make_unique<std::string>(current);
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, display, std::move(previous)));
}

XvfbServer::XvfbServer(pid_t p, std::string d, std::unique_ptr<std::string> previous)
    : pid(p)
    , display(std::move(d))
    , previousDisplay(std::move(previous))
{
}

XvfbServer::~XvfbServer()
{
    stopProcess(pid);
    if (previousDisplay)
        ::setenv("DISPLAY", previousDisplay->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

} // namespace Steinberg::Vst::Hosting
