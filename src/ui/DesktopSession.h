#pragma once

#include <memory>

#include "files/Clock.h"
#include "ui/HostEvents.h"
#include "ui/QtLocale.h"

namespace paramorph {

class AppContext;
class Registry;
class Workflow;
class frmParamorph;

// One run of the desktop program: the registry, the program context, the workflow and the
// main window, wired to a Host whose notifications reach the window. The program, its
// benchmark, the screenshot scenes and the window tests all start the same way.
class DesktopSession {
public:
    struct Options {
        const Locale* locale = nullptr;  // default: the user's regional settings
        const Clock* clock = nullptr;    // default: the system clock
    };

    // `host` must outlive the session and implement both Host and HostEvents.
    template <class H>
    DesktopSession(H& host, std::unique_ptr<Registry> registry, Options options = {})
        : DesktopSession(static_cast<Host&>(host), static_cast<HostEvents&>(host),
                         std::move(registry), options) {}
    DesktopSession(Host& host, HostEvents& events, std::unique_ptr<Registry> registry,
                   Options options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The window's initialisation; on success the window is shown. False when no
    // commissioning tool was found (message 51 was shown): the program ends.
    bool Start();

    frmParamorph& Window() const { return *window_; }
    Workflow& workflow() const { return *workflow_; }
    AppContext& Context() const { return *context_; }

private:
    HostEvents& events_;
    std::unique_ptr<Registry> registry_;
    QtLocale systemLocale_;
    SystemClock systemClock_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<Workflow> workflow_;
    std::unique_ptr<frmParamorph> window_;
};

}  // namespace paramorph
