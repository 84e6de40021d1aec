#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/DescriptionCache.h"
#include "app/Host.h"
#include "app/MenuState.h"
#include "description/TargetDescription.h"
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

// The conversion workflow of the main window without the window: the menu commands, the
// state that links them and the menu state table. The desktop program renders MenuState()
// and the sets; the command line drives the same steps. Everything that needs the user
// goes through the context's Host.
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
    // mnuOpen: asks for a source file, then as OpenFile. False when it stopped.
    bool Open();
    // Open with a chosen path (the command line, or after the dialog): checks the file,
    // finds the device folders and the source version, loads the source side. True when the
    // source side was loaded.
    bool OpenFile(const std::string& path);
    // Re-reads the source description files and the source file's values.
    bool LoadSourceSide();
    // mnuConvertKR3: a fresh target set, converted. False when the target load failed.
    bool Convert();
    // mnuDefaultKR4: every record still waiting for input takes its default (a fresh target
    // set at its defaults when nothing was converted). False when the target load failed.
    bool AcceptDefaults();
    // mnuClearKR4S.
    void DeleteTargetParameters();
    // mnuStore / mnuStoreAt: save the target file and its log; Save asks for a name only
    // when there is none yet. False when cancelled or the save failed (state unchanged).
    bool Save();
    bool SaveAs();
    // The name the save dialog starts with: the file saved last, else NAME_kr4.dnl in the
    // folder of the source file NAME.dnl; empty without a source file.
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
    // Applies textExtension / uiLanguageId of the context: captions, then the source side
    // and the target set are rebuilt in the new language.
    void ChangeLanguage();

    // --- state ---------------------------------------------------------------------------
    AppContext& Context() const { return context_; }
    const MenuState& Menu() const { return menu_; }
    int DriveLine() const { return driveLine_; }
    bool NoHeader() const { return noHeader_; }
    const std::string& SourceFile() const { return sourceFile_; }
    const std::string& TargetFile() const { return targetFile_; }
    const std::string& LogFile() const { return logFile_; }
    const std::string& SourcePrefix() const { return sourcePrefix_; }  // "krst_104"
    const std::string& TargetPrefix() const { return targetPrefix_; }  // "kr4s_"
    bool SourceLoaded() const { return sourceLoaded_; }
    bool TargetConverted() const { return targetConverted_; }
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

private:
    Host& host() const { return context_.host(); }
    void Set(MenuItem item, bool enabled);
    // Convert, its sub-command and View off.
    void DisableConversionCommands();
    // The conversion commands and both Save commands off.
    void DisableTargetCommands();
    void Changed(WorkflowEvent event);
    // Builds a new target set (version choice included); nullptr after a failure.
    std::unique_ptr<TargetParameterSet> LoadTargetSide();
    void CloseTargetDescriptionFiles();
    void BuildTargetHeader();
    void FillTargetGrid();
    void ReleaseSource();
    // Accept defaults on the records of a set.
    static void ApplyDefaults(ColKR4Set& set);
    bool SaveTarget(bool askForName, const std::string& givenPath);

    AppContext& context_;
    const Locale& locale_;
    const Clock& clock_;
    DescriptionCache cache_;
    TargetDescription targetDescription_;
    MenuState menu_;

    int driveLine_ = DriveLineNone;
    bool noHeader_ = false;
    std::string sourceFile_;
    std::string targetFile_;
    std::string logFile_;
    std::string sourcePrefix_;
    std::string targetPrefix_;
    std::unique_ptr<ColKR3Set> colKR3_;
    std::unique_ptr<TargetParameterSet> target_;
    HeaderLines targetHeader_;
    bool sourceLoaded_ = false;
    bool targetConverted_ = false;
    bool languageChanging_ = false;
    TargetOrigin origin_ = TargetOrigin::None;
};

}  // namespace paramorph
