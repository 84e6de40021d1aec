#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/ConversionDocument.h"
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

struct WorkflowOptions {
    // Keep description sets between loads (batch conversion): each description set is read
    // once per drive line, version and language; every load still gets a fresh copy.
    bool cacheDescriptionSets = false;
};

// The conversion workflow of the main window without the window: the menu commands, the
// state that links them and the menu state table. What is being converted (the files, the
// sets, the history of edits) is its ConversionDocument. The desktop program renders MenuState()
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
    // does not ask; what it changed in an existing set is one step of the history (named by
    // the menu item). False when the target load failed.
    bool AcceptDefaults();
    // mnuClearKR4S (after the unsaved-changes question). False when cancelled.
    bool DeleteTargetParameters();
    // Releases the target set without asking (a batch that did not save it keeps nothing
    // for later).
    void DiscardTarget();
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
    // The same for a caller that has just listed the source values not carried over
    // (NotCarriedOverList): the log takes them as they are instead of listing them again.
    bool SaveTo(const std::string& path, std::vector<NotCarriedOver> notCarriedOver);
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
    // The target set has changes not yet saved: a conversion, accepted defaults, an edit
    // (the document's history is away from its saved position).
    bool HasUnsavedChanges() const { return document_.Modified(); }
    // True when nothing unsaved would be lost: there is nothing unsaved, the user chose
    // Discard, or Save and the save succeeded. False for Cancel or a failed save.
    bool ConfirmDiscardChanges();

    // --- target values -------------------------------------------------------------------
    // An editor's accepted value for the record of `key`: one step of the history. False
    // when nothing changed. A value other than the record's is the engineer's own: the note
    // of a decision taken from a file does not stay with it. The window repaints the row
    // itself.
    bool ChangeTargetValue(const std::string& key, const CParameterKR4::ValueState& after);
    // Changes already made in the records of the target set (decisions applied from a file)
    // become one step of the history named `description`; the grid is drawn again. Nothing
    // happens for no changes.
    void RecordTargetChanges(TargetValueChanges changes, std::string description);
    // Edit > Undo / Redo: the values of the step go back (forward) and the target grid is
    // drawn again. False when there was nothing to undo (redo).
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return document_.History(); }
    const ConversionDocument& Document() const { return document_; }

    // --- state ---------------------------------------------------------------------------
    AppContext& Context() const { return context_; }
    // The regional settings and the clock the workflow reads and stamps files with.
    const Locale& RegionalSettings() const { return locale_; }
    const Clock& SaveClock() const { return clock_; }
    const MenuState& Menu() const { return menu_; }
    // Markers and headings of the log in the interface language.
    const LogTexts& CurrentLogTexts() const { return logTexts_; }
    int DriveLine() const { return document_.DriveLine(); }
    bool NoHeader() const { return document_.NoHeader(); }
    const std::string& SourceFile() const { return document_.SourceFile(); }
    const std::string& TargetFile() const { return document_.TargetFile(); }
    const std::string& LogFile() const { return document_.LogFile(); }
    // The file name the window shows: the saved target file, else the source file; empty
    // before a file was accepted.
    std::string DocumentName() const;
    const std::string& SourcePrefix() const { return sourcePrefix_; }  // "krst_104"
    const std::string& TargetPrefix() const { return targetPrefix_; }  // "kr4s_"
    // The decimal separator of the user's locale, found at Initialise: source values,
    // description defaults and typed values are read with it besides the full stop.
    char DecimalSeparator() const { return decimalSeparator_; }
    bool SourceLoaded() const { return sourceLoaded_; }
    // A target set is shown in the target grid (by Convert or by Accept defaults).
    bool TargetShown() const { return targetShown_; }
    bool LanguageChanging() const { return languageChanging_; }
    TargetOrigin Origin() const { return document_.Origin(); }
    const HeaderLines& TargetHeader() const { return document_.TargetHeader(); }

    // The sets; nullptr when there is none.
    ColKR3Set* ColKR3() const { return document_.ColKR3(); }
    ColKR4Set* ColKR4() const { return document_.ColKR4(); }
    const SourceList* BinectorSources() const {
        return TargetSet() ? &TargetSet()->BinectorSources : nullptr;
    }
    const SourceList* ConnectorSources() const {
        return TargetSet() ? &TargetSet()->ConnectorSources : nullptr;
    }
    TargetParameterSet* TargetSet() const { return document_.TargetSet(); }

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
    // Makes `fresh` the shown source set: grids, menus, line captions. Returns the set it
    // replaced (the target's lists may still point into it).
    std::unique_ptr<ColKR3Set> ShowSourceSide(std::unique_ptr<ColKR3Set> fresh);
    // Builds a new target set (version choice included); nullptr after a failure.
    std::unique_ptr<TargetParameterSet> LoadTargetSide(const std::string& textExtension);
    void RunConversion(TargetParameterSet& fresh);
    // Makes `fresh` the target set (a new generation) and fills the grid.
    // Returns the set it replaced (kept by the caller while lists may point into it).
    std::unique_ptr<TargetParameterSet> InstallTarget(std::unique_ptr<TargetParameterSet> fresh,
                                                      TargetOrigin origin);
    void ReleaseTarget();
    void CloseTargetDescriptionFiles();
    void FillTargetGrid();
    // Accept defaults on the records of a set; the changes go to `changes` when given.
    static void ApplyDefaults(ColKR4Set& set, TargetValueChanges* changes, char separator);
    // `notCarriedOver`: the list the log closes with, when the caller holds it already.
    bool SaveTarget(bool askForName, const std::string& givenPath,
                    std::optional<std::vector<NotCarriedOver>> notCarriedOver = std::nullopt);

    AppContext& context_;
    const Locale& locale_;
    const Clock& clock_;
    DescriptionCache cache_;
    TargetDescription targetDescription_;
    MenuState menu_;
    LogTexts logTexts_;

    ConversionDocument document_;
    char decimalSeparator_ = '.';
    std::string sourcePrefix_;
    std::string targetPrefix_;
    bool sourceLoaded_ = false;
    bool targetShown_ = false;
    bool languageChanging_ = false;
    std::function<bool()> saveCheck_;
};

}  // namespace paramorph
