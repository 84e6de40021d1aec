/*
 * Brings a workflow up on a test installation and gives tests short ways to reach and edit its
 * records. Start has to run first, since the record helpers go through the workflow it creates;
 * StartAndOpen does this itself and then opens a source file.
 */
#include "WorkflowFixture.h"

namespace paramorph::apptest {

std::string MenuSnapshot(const MenuState& menu) {
    std::string out;
    for (const MenuItemInfo& info : MenuItems()) {
        if (info.separator) continue;
        const MenuItemState& state = menu[info.item];
        // Testing the output instead of the loop position keeps skipped separators from leaving
        // stray spaces.
        if (!out.empty()) out += ' ';
        out += info.name.substr(3);
        out += ':';
        out += state.enabled ? 'E' : 'D';
        if (!state.visible) out += 'h';
        if (state.checked) out += 'c';
    }
    return out;
}

bool WorkflowTest::Start(Installation::Tool tool, std::string_view language,
                         WorkflowOptions options) {
    // Each object is built from the one before: the context needs the installation's registry, the
    // workflow the context.
    inst = std::make_unique<Installation>(tool, language);
    context = std::make_unique<AppContext>(host, *inst->registry);
    workflow = std::make_unique<Workflow>(*context, locale, clock, options);
    return workflow->Initialise();
}

// A failed ASSERT leaves only this function; the calling test goes on.
void WorkflowTest::StartAndOpen(std::string_view dnl) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    const std::string file = inst->File("work/motor.dnl", dnl.empty() ? SourceDnl() : dnl);
    ASSERT_TRUE(workflow->OpenFile(file));
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().text;
}

CParameterKR4& WorkflowTest::Target(std::string_view key) const {
    CParameterKR4* record = workflow->ColKR4() ? workflow->ColKR4()->Find(key) : nullptr;
    // Throwing fails the test with the key named, instead of dereferencing null.
    if (record == nullptr) throw std::runtime_error("no target record " + std::string(key));
    return *record;
}

bool WorkflowTest::Edit(std::string_view key, const std::string& text) const {
    // Target returns a reference, so a real copy is needed to leave the workflow's record
    // untouched until ChangeTargetValue.
    CParameterKR4 copy = Target(key);
    copy.SetSValue(text);
    copy.loginfo().SetParType(ParTypeUserInput);
    return workflow->ChangeTargetValue(copy.key(), copy.CaptureValueState());
}

CParameterKR3& WorkflowTest::Source(std::string_view key) const {
    CParameterKR3* record = workflow->ColKR3() ? workflow->ColKR3()->Find(key) : nullptr;
    if (record == nullptr) throw std::runtime_error("no source record " + std::string(key));
    return *record;
}

}  // namespace paramorph::apptest
