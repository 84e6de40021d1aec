#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/DescriptionCache.h"
#include "app/Host.h"
#include "app/MenuState.h"
#include "app/Review.h"
#include "description/TargetDescription.h"
#include "files/ConversionLog.h"
#include "files/DnlFormat.h"
#include "model/ParameterSet.h"

namespace paramorph {

class Clock;
class Locale;

// How the current target set came about; a language change rebuilds it the same way.
enum class TargetOrigin {
    None,       // no target set
    Converted,  // Convert (possibly followed by Accept defaults and edits)
    Defaults    // Accept defaults without a conversion
};

struct WorkflowOptions {
    // Keep description sets between loads (batch conversion): each description set is read
    // once per drive line, version and language; every load still gets a fresh copy.
    bool cacheDescriptionSets = false;
};

// One target record's value before and after a change, by key: what undo and redo put back.
struct TargetValueChange {
    std::string key;
    CParameterKR4::ValueState before;
    CParameterKR4::ValueState after;
};
using TargetValueChanges = std::vector<TargetValueChange>;

// The conversion workflow of the main window without the window: the menu commands, the
// state that links them and the menu state table. The desktop program renders MenuState()
// and the sets; the command line drives the same steps. Everything that needs the user
// goes through the context's Host.
//
// Work is never thrown away without asking: a command that would replace or release a
// target set with unsaved changes (a conversion, accepted defaults, edits) first asks the
// Host (Save / Discard / Cancel); Cancel, or a save that was cancelled or failed, stops the
// command with nothing changed.
class Workflow {
public:
    Workflow(AppContext& context, const Locale& locale, const Clock& clock,
             WorkflowOptions options = {});
    ~Workflow();
    Workflow(const Workflow&) = delete;
    Workflow& operator=(const Workflow&) = delete;

    // Main window initialisation: decimal separator, discovery of the tools (false after
    // message 51: the program ends), the language, the captions.
    bool Initialise();

    // --- menu commands -------------------------------------------------------------------
    // mnuOpen: the unsaved-changes question, the file dialog, then as OpenFile without a
    // second question. False when it stopped; then nothing has changed.
    bool Open();
    // Open with a chosen path (the command line, a dropped file): the unsaved-changes
    // question, then the file is checked, its device folders and source version are found
    // and the source side is loaded. Only a file that passes all of this replaces the
    // current one; otherwise (message shown) everything stays as it was. True when loaded.
    bool OpenFile(const std::string& path);
    // Re-reads the source description files and the source file's values.
    bool LoadSourceSide();
    // mnuConvertKR3: a fresh target set, converted (after the unsaved-changes question).
    // False when cancelled or the target load failed.
    bool Convert();
    // mnuDefaultKR4: every record still waiting for input takes its default (a fresh target
    // set at its defaults when there is none). It keeps every value already decided, so it
    // does not ask; what it changed in place is LastDefaultsChanges(). False when the target
    // load failed.
    bool AcceptDefaults();
    // mnuClearKR4S (after the unsaved-changes question). False when cancelled.
    bool DeleteTargetParameters();
    // mnuStore / mnuStoreAt: save the target file and its log; Save asks for a name only
    // when there is none yet. False when cancelled or the save failed (state unchanged).
    // Both run the save check first (SetSaveCheck).
    bool Save();
    bool SaveAs();
    // Runs before Save and Save as (also the Save of the unsaved-changes question): the
    // window shows the target set's problems and the user may go back to review them.
    // False stops the save as if it had been cancelled. Without one, saves go ahead.
    void SetSaveCheck(std::function<bool()> check) { saveCheck_ = std::move(check); }
    // The name the save dialog starts with: the file this target was saved to, else
    // NAME_kr4.dnl for the source file NAME.dnl, in the folder of the window's last save (of
    // any file), else in the source file's folder; empty without a source file.
    std::string ProposedTargetFile() const;
    // Save under a given name without a dialog (the command line).
    bool SaveTo(const std::string& path);
    // mnuKR4ParOnly: toggles the view of the target grid alone.
    void ToggleKR4ParOnly();
    // mnuShowLogFile / mnuStartTessaro: the shell opens the log / the saved target file.
    void ShowLogFile();
    void StartTessaro();
    // mnuLanguage: the language dialog; applies the choice with ChangeLanguage.
    void Language();
    // Switches captions, messages, log texts and the description texts of both sets to the
    // language at `position` (0 to 4, see Languages()). Every target value with its status,
    // lists, note and flags is kept by key; only when the new language's description files
    // hold other parameters is the target set rebuilt as it came about (after the
    // unsaved-changes question). False, with nothing changed, when that was cancelled or
    // the description files of the new language could not be loaded (message shown).
    bool ChangeLanguage(int position);

    // --- unsaved changes -----------------------------------------------------------------
    // The target set has changes not yet saved: a conversion, accepted defaults, an edit.
    bool HasUnsavedChanges() const { return unsavedChanges_; }
    // Set by whoever keeps the history of edits (the window's undo stack): after an edit,
    // or when undo and redo reach or leave the saved state.
    void SetUnsavedChanges(bool unsaved);
    // True when nothing unsaved would be lost: there is nothing unsaved, the user chose
    // Discard, or Save and the save succeeded. False for Cancel or a failed save.
    bool ConfirmDiscardChanges();

    // --- target values -------------------------------------------------------------------
    // Puts the states before (or after) the changes back into the records of those keys
    // and redraws the target grid. HasUnsavedChanges is left to the caller.
    void RestoreTargetValues(const TargetValueChanges& changes, bool before);
    // What the latest Accept defaults changed in the records of an existing set; empty
    // when it built a new set or changed nothing.
    const TargetValueChanges& LastDefaultsChanges() const { return lastDefaultsChanges_; }
    // Counts the target sets: a new number whenever the target set is replaced by another
    // or released (a change of language that keeps the values keeps the number).
    int TargetGeneration() const { return targetGeneration_; }

    // --- state ---------------------------------------------------------------------------
    AppContext& Context() const { return context_; }
    const MenuState& Menu() const { return menu_; }
    // Markers and headings of the log in the interface language.
    const LogTexts& CurrentLogTexts() const { return logTexts_; }
    int DriveLine() const { return driveLine_; }
    bool NoHeader() const { return noHeader_; }
    const std::string& SourceFile() const { return sourceFile_; }
    const std::string& TargetFile() const { return targetFile_; }
    const std::string& LogFile() const { return logFile_; }
    // The file name the window shows: the saved target file, else the source file; empty
    // before a file was accepted.
    std::string DocumentName() const;
    const std::string& SourcePrefix() const { return sourcePrefix_; }  // "krst_104"
    const std::string& TargetPrefix() const { return targetPrefix_; }  // "kr4s_"
    bool SourceLoaded() const { return sourceLoaded_; }
    // A target set is shown in the target grid (by Convert or by Accept defaults).
    bool TargetShown() const { return targetShown_; }
    bool LanguageChanging() const { return languageChanging_; }
    TargetOrigin Origin() const { return origin_; }
    const HeaderLines& TargetHeader() const { return targetHeader_; }

    // The sets; nullptr when there is none.
    ColKR3Set* ColKR3() const { return colKR3_.get(); }
    ColKR4Set* ColKR4() const { return target_ ? &target_->ColKR4 : nullptr; }
    const SourceList* BinectorSources() const {
        return target_ ? &target_->BinectorSources : nullptr;
    }
    const SourceList* ConnectorSources() const {
        return target_ ? &target_->ConnectorSources : nullptr;
    }
    TargetParameterSet* TargetSet() const { return target_.get(); }

    const DescriptionCache& Cache() const { return cache_; }

    // --- review ----------------------------------------------------------------------------
    // The target records that need attention; empty without a target set.
    std::vector<Problem> Problems() const;
    // The source values the target will not get: after a conversion those no rule reads,
    // for a set of defaults every source value that differs from its default. Empty without
    // a source set or without a target set.
    std::vector<NotCarriedOver> NotCarriedOverList() const;
    // A fresh target set of the drive line, at its defaults, to check a file against
    // (locates the device folders and settles the target version first). nullptr after a
    // failure, which was reported.
    std::unique_ptr<TargetParameterSet> LoadTargetSetForCheck(int driveLine);

private:
    Host& host() const { return context_.host(); }
    void Set(MenuItem item, bool enabled);
    // Convert, its sub-command and View off.
    void DisableConversionCommands();
    void Changed(WorkflowEvent event);
    // Captions that do not depend on the drive line and the log texts, in the context's
    // language.
    void ApplyLanguageTexts();
    // Open after the question: checks and loads; commits only a file that passed.
    bool LoadSourceFile(const std::string& path);
    // A source set of the current device folders with the values of `sourceFile` (without
    // values when `readValues` is false), its description texts in the language of
    // `textExtension`; nullptr after a failure.
    std::unique_ptr<ColKR3Set> LoadSourceSet(int driveLine, const std::string& sourceFile,
                                             const std::string& textExtension,
                                             bool readValues = true);
    // Makes `fresh` the shown source set: grids, menus, line captions.
    void ShowSourceSide(std::unique_ptr<ColKR3Set> fresh);
    // Builds a new target set (version choice included); nullptr after a failure.
    std::unique_ptr<TargetParameterSet> LoadTargetSide(const std::string& textExtension);
    void RunConversion(TargetParameterSet& fresh);
    // Makes `fresh` the target set (a new generation) and fills the grid.
    void InstallTarget(std::unique_ptr<TargetParameterSet> fresh, TargetOrigin origin);
    void ReleaseTarget();
    void CloseTargetDescriptionFiles();
    void BuildTargetHeader();
    void FillTargetGrid();
    // Accept defaults on the records of a set; the changes go to `changes` when given.
    static void ApplyDefaults(ColKR4Set& set, TargetValueChanges* changes);
    bool SaveTarget(bool askForName, const std::string& givenPath);

    AppContext& context_;
    const Locale& locale_;
    const Clock& clock_;
    DescriptionCache cache_;
    TargetDescription targetDescription_;
    MenuState menu_;
    LogTexts logTexts_;

    int driveLine_ = DriveLineNone;
    bool noHeader_ = false;
    std::string sourceFile_;
    std::string targetFile_;
    // The folder of the last save in this window, kept when another file is opened.
    std::string lastSaveFolder_;
    std::string logFile_;
    std::string sourcePrefix_;
    std::string targetPrefix_;
    std::unique_ptr<ColKR3Set> colKR3_;
    std::unique_ptr<TargetParameterSet> target_;
    HeaderLines targetHeader_;
    TargetValueChanges lastDefaultsChanges_;
    int targetGeneration_ = 0;
    bool sourceLoaded_ = false;
    bool targetShown_ = false;
    bool languageChanging_ = false;
    std::function<bool()> saveCheck_;
    bool unsavedChanges_ = false;
    TargetOrigin origin_ = TargetOrigin::None;
};

}  // namespace paramorph
