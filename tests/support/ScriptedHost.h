#pragma once

// A Host for tests: records everything the program shows or asks, and answers dialogs
// from queues set up beforehand. Header only, so that the tests of every program part
// (application layer, command line, desktop windows) can use it.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Host.h"

namespace paramorph {

class ScriptedHost : public Host {
public:
    // One message as the user would have seen it.
    struct Shown {
        int number = 0;     // message number; 0 for a fixed text
        std::string value;  // the "|1" value
        std::string text;   // the text of the box
    };
    struct VersionQuestion {
        VersionKind kind;
        std::vector<std::string> candidates;
        std::string preselected;
    };
    struct SaveQuestion {
        std::string filter;
        std::string initialName;
    };

    // --- recorded ---------------------------------------------------------------------
    std::vector<Shown> messages;              // every box, numbered or fixed
    std::vector<std::string> errors;          // ShowError texts
    std::vector<std::string> retryQuestions;  // AskRetry texts
    std::vector<std::string> openFilters;     // one per open dialog
    std::vector<SaveQuestion> saveQuestions;  // one per save dialog
    std::vector<VersionQuestion> versionQuestions;
    std::vector<int> languageQuestions;  // preselected positions
    int unsavedQuestions = 0;            // AskUnsavedChanges calls
    std::vector<std::string> shellOpened;
    bool shellOpens = true;  // false: no program is set up for the documents opened
    std::vector<WorkflowEvent> events;
    int busyDepth = 0;  // BeginBusy minus EndBusy
    int busyCalls = 0;  // BeginBusy calls

    // --- answers ----------------------------------------------------------------------
    std::deque<std::string> openAnswers;             // "" = cancel; empty queue = cancel
    std::deque<std::string> saveAnswers;             // "" = cancel; empty queue = cancel
    std::deque<std::string> versionAnswers;          // empty queue = take the preselection
    std::deque<std::optional<int>> languageAnswers;  // empty queue = cancel
    std::deque<bool> retryAnswers;                   // empty queue = Cancel
    std::deque<UnsavedAnswer> unsavedAnswers;        // empty queue = Discard

    void ShowMessage(int number, std::string_view value = {}) override {
        messages.push_back({number, std::string(value), MessageText(number, value)});
    }
    void ShowMessageWithDetail(int number, std::string_view detail) override {
        messages.push_back(
            {number, {}, MessageText(number) + (detail.empty() ? "" : "\n") + std::string(detail)});
    }
    void ShowMessageBox(std::string_view text) override {
        messages.push_back({0, {}, std::string(text)});
    }
    bool AskRetry(std::string_view text) override {
        retryQuestions.emplace_back(text);
        if (retryAnswers.empty()) return false;
        bool answer = retryAnswers.front();
        retryAnswers.pop_front();
        return answer;
    }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }

    std::string GetOpenFileName(std::string_view filter) override {
        openFilters.emplace_back(filter);
        return Next(openAnswers);
    }
    std::string GetSaveFileName(std::string_view filter, std::string_view initialName,
                                const SaveNameRefused& refused) override {
        saveQuestions.push_back({std::string(filter), std::string(initialName)});
        std::string name = Next(saveAnswers);
        // A refused name sends the user back into the dialog, as the real one does.
        while (!name.empty() && refused && refused(name)) {
            saveQuestions.push_back({std::string(filter), name});
            name = Next(saveAnswers);
        }
        return name;
    }
    std::string ChooseVersion(VersionKind kind, const std::vector<std::string>& candidates,
                              std::string_view preselected) override {
        versionQuestions.push_back({kind, candidates, std::string(preselected)});
        if (versionAnswers.empty()) return std::string(preselected);
        std::string answer = versionAnswers.front();
        versionAnswers.pop_front();
        return answer;
    }
    UnsavedAnswer AskUnsavedChanges() override {
        ++unsavedQuestions;
        if (unsavedAnswers.empty()) return UnsavedAnswer::Discard;
        UnsavedAnswer answer = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return answer;
    }
    std::optional<int> ChooseLanguage(int current) override {
        languageQuestions.push_back(current);
        if (languageAnswers.empty()) return std::nullopt;
        std::optional<int> answer = languageAnswers.front();
        languageAnswers.pop_front();
        return answer;
    }
    bool OpenWithShell(const std::string& path) override {
        shellOpened.push_back(path);
        return shellOpens;
    }
    void BeginBusy() override {
        ++busyDepth;
        ++busyCalls;
    }
    void EndBusy() override { --busyDepth; }
    void Notify(WorkflowEvent event) override { events.push_back(event); }

    // Message numbers shown so far (0 for fixed texts).
    std::vector<int> MessageNumbers() const {
        std::vector<int> numbers;
        for (const Shown& shown : messages) numbers.push_back(shown.number);
        return numbers;
    }
    void ClearRecords() {
        messages.clear();
        errors.clear();
        retryQuestions.clear();
        openFilters.clear();
        saveQuestions.clear();
        versionQuestions.clear();
        languageQuestions.clear();
        unsavedQuestions = 0;
        shellOpened.clear();
        events.clear();
        busyCalls = 0;
    }

private:
    static std::string Next(std::deque<std::string>& queue) {
        if (queue.empty()) return {};
        std::string answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace paramorph
