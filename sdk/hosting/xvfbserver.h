// XvfbServer: a private virtual X server (Xvfb) for a process that needs
// a display and may have none. Started, it picks a free display number
// itself and becomes this process's DISPLAY; stopped, it ends and the
// previous DISPLAY comes back.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace Steinberg::Vst::Hosting
{

class XvfbServer
{
public:
    // Null, with the reason in `error`, when Xvfb cannot be started.
    static std::unique_ptr<XvfbServer> start(std::string& error);
    // Stops the server.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& getDisplay() const { return display; }

private:
    XvfbServer(pid_t pid, std::string display, std::unique_ptr<std::string> previousDisplay);

    pid_t pid;
    std::string display;
    std::unique_ptr<std::string> previousDisplay;
};

} // namespace Steinberg::Vst::Hosting
