/*
 * Builds the objects of one program run in order of dependence, context, workflow, then window,
 * and takes them down in reverse. Workflow events reach the window through a listener that holds a
 * plain pointer to it. Start is a separate step after construction, and the window stays hidden
 * when its initialisation fails.
 */
#include "ui/DesktopSession.h"

#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "ui/decisions/DecisionCommands.h"
#include "ui/find/FindCommands.h"
#include "ui/frmCompare.h"
#include "ui/frmParamorph.h"
#include "ui/plant/PlantWindow.h"
#include "ui/report/ReportCommands.h"
#include "ui/review/ReviewCommands.h"

namespace paramorph {

DesktopSession::DesktopSession(Host& host, HostEvents& events, std::unique_ptr<Registry> registry,
                               Options options)
    : events_(events), registry_(std::move(registry)) {
    context_ = std::make_unique<AppContext>(host, *registry_);
    workflow_ =
        std::make_unique<Workflow>(*context_, options.locale ? *options.locale : systemLocale_,
                                   options.clock ? *options.clock : systemClock_);
    window_ = std::make_unique<frmParamorph>(*workflow_);
    // The feature rooms add their commands; they live as children of the window.
    new FindCommands(*window_);
    new ReviewCommands(*window_);
    new DecisionCommands(*window_);
    new ReportCommands(*window_);
    AddCompareCommand(*window_);
    AddPlantCommand(*window_);
    frmParamorph* window = window_.get();
    events_.SetListener([window](WorkflowEvent event) { window->OnWorkflowEvent(event); });
}

DesktopSession::~DesktopSession() {
    // The listener goes first: it holds a raw window pointer that would dangle after the next
    // line.
    events_.SetListener(nullptr);
    // Each object was built on a reference to the next one down, so the user goes before what it
    // uses; the registry follows as a member.
    window_.reset();
    workflow_.reset();
    context_.reset();
}

bool DesktopSession::Start() {
    if (!window_->Initialise()) return false;
    window_->show();
    return true;
}

}  // namespace paramorph
