#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Installation.h"
#include "app/AppContext.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace paramorph::apptest {

// The states of all menu items in display order, one word each: the item name without
// "mnu", ":" and E (enabled) or D (disabled), then "h" when hidden and "c" when checked.
// Separators are left out.
std::string MenuSnapshot(const MenuState& menu);

class WorkflowTest : public ::testing::Test {
protected:
    // Builds the installation and runs the initialisation; false when it ended the program.
    bool Start(Installation::Tool tool = Installation::Tool::Tessaro,
               std::string_view language = "english", WorkflowOptions options = {});

    // The standard installation with a source file: initialised and the file opened.
    void StartAndOpen(std::string_view dnl = {});

    CParameterKR4& Target(std::string_view key) const;
    CParameterKR3& Source(std::string_view key) const;
    // The user types `text` into the editor of the target record `key` and accepts it: the
    // editor's copy of the record takes the text, the workflow the copy's state.
    bool Edit(std::string_view key, const std::string& text) const;

    std::unique_ptr<Installation> inst;
    ScriptedHost host;
    FixedLocale locale{'.', "dd.MM.yyyy", "HH:mm:ss"};
    FixedClock clock{2026, 3, 4, 5, 6, 7};
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Workflow> workflow;
};

}  // namespace paramorph::apptest
