#pragma once

#include <functional>
#include <utility>

#include "app/Host.h"

namespace paramorph {

// The part of a Host that passes the workflow's notifications on to the main window. The
// desktop program's Host and the tests' scripted Host both carry it.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    void SetListener(std::function<void(WorkflowEvent)> listener) {
        listener_ = std::move(listener);
    }

protected:
    void Forward(WorkflowEvent event) {
        if (listener_) listener_(event);
    }

private:
    std::function<void(WorkflowEvent)> listener_;
};

}  // namespace paramorph
