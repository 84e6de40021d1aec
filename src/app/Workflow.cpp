#include "app/Workflow.h"

#include <optional>

#include "convert/CConvert.h"
#include "files/Clock.h"
#include "files/SourceDnlFile.h"
#include "files/TargetDnlFile.h"
#include "files/TargetFileSaver.h"
#include "model/Locale.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

using M = MenuItem;

constexpr std::string_view kOpenFilter = "KR3 (*.dnl)|*.dnl|*.*|*.*";
constexpr std::string_view kSaveFilter = "KR4 (*.dnl)|*.dnl|*.*|*.*";

// Gives every value-text record of a target set a freshly opened handle of the target
// language text file for the duration of a step, so that a step writing many values reads
// their texts from one open file; closed again at the end of the scope.
class TextFileScope {
public:
    explicit TextFileScope(TargetParameterSet& set) : set_(set) {
        if (!set_.textFiles) return;
        handle_ = set_.textFiles->ReopenTargetTextFile();
        if (!handle_) return;
        for (CParameterKR4& record : set_.ColKR4) {
            if (record.enumTextSource() == set_.textFiles.get()) record.SetFileNrParText(*handle_);
        }
    }
    ~TextFileScope() {
        if (handle_) set_.textFiles->CloseTextFile(*handle_);
    }
    TextFileScope(const TextFileScope&) = delete;
    TextFileScope& operator=(const TextFileScope&) = delete;

private:
    TargetParameterSet& set_;
    std::optional<std::int16_t> handle_;
};

}  // namespace

Workflow::Workflow(AppContext& context, const Locale& locale, const Clock& clock,
                   WorkflowOptions options)
    : context_(context), locale_(locale), clock_(clock), cache_(options.cacheDescriptionSets) {}

Workflow::~Workflow() { targetDescription_.CloseTargetDescriptionFiles(); }

void Workflow::Set(MenuItem item, bool enabled) { menu_[item].enabled = enabled; }

void Workflow::DisableConversionCommands() {
    Set(M::mnuConvert, false);
    Set(M::mnuConvertKR3, false);
    Set(M::mnuView, false);
}

void Workflow::DisableTargetCommands() {
    DisableConversionCommands();
    Set(M::mnuStore, false);
    Set(M::mnuStoreAt, false);
}

void Workflow::Changed(WorkflowEvent event) { host().Notify(event); }

bool Workflow::Initialise() {
    DetectDecimalSeparator(locale_);
    menu_.startPictureVisible = true;
    context_.uiLanguageId = LanguageGerman;
    context_.defaultText = "No text";
    if (!context_.FindHostTools()) return false;
    Set(M::mnuFile, true);
    Set(M::mnuOpen, true);
    context_.textExtension.clear();
    targetFile_.clear();
    driveLine_ = DriveLineNone;
    context_.ChooseTextLanguage();
    sourceLoaded_ = false;
    targetConverted_ = false;
    languageChanging_ = false;
    SetMenuCaptions(menu_, context_);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

bool Workflow::Open() {
    BusyScope busy(host());
    DisableTargetCommands();
    targetFile_.clear();
    Changed(WorkflowEvent::MenuChanged);
    const std::string path = host().GetOpenFileName(kOpenFilter);
    if (path.empty()) return false;
    return OpenFile(path);
}

bool Workflow::OpenFile(const std::string& path) {
    BusyScope busy(host());
    // Opening always starts like this, whatever the window showed before.
    DisableTargetCommands();
    targetFile_.clear();

    SourceFileResult result = paramorph::OpenSourceFile(PathFromUtf8(path), host());
    if (result.scanned) Set(M::mnuDriveInfo, !result.info.noHeader);
    if (!result.ok) {
        // The previous file's values stay: its sets may still be shown and reloaded.
        Changed(WorkflowEvent::MenuChanged);
        return false;
    }
    sourceFile_ = result.info.sourceFile;
    noHeader_ = result.info.noHeader;
    context_.sourceHeader = result.info.sourceHeader;
    context_.sourceVersion = result.info.sourceVersion;
    driveLine_ = result.info.driveLine;
    Set(M::mnuConvertKR3, true);
    Set(M::mnuDefaultKR4, true);

    menu_.windowCaption = context_.GetText(
        driveLine_ == DriveLineVector ? MsgWindowCaptionVector : MsgWindowCaptionStandard);
    Changed(WorkflowEvent::MenuChanged);

    if (!context_.FindDeviceFolders(driveLine_)) return false;

    if (targetConverted_) DeleteTargetParameters();

    // A header without a usable version line leaves the version to the description files
    // as well, instead of looking for files without a version in their names.
    if (noHeader_ || context_.sourceVersion.empty()) {
        if (!context_.FindSourceVersion(driveLine_, languageChanging_)) return false;
    }

    sourcePrefix_ = std::string(AppContext::SourceNamePart(driveLine_)) + context_.sourceVersion;
    targetPrefix_ = std::string(AppContext::TargetNamePart(driveLine_));

    const bool loaded = LoadSourceSide();

    if (menu_[M::mnuKR4ParOnly].checked) {
        menu_[M::mnuKR4ParOnly].checked = false;
        menu_.sourceGridVisible = true;
        Changed(WorkflowEvent::LayoutChanged);
    }
    Set(M::mnuShowLogFile, false);
    Set(M::mnuStartTessaro, false);
    if (context_.hostKind == HostTessaro) {
        menu_[M::mnuStartTessaro].visible = true;
        menu_[M::mnuLine2].visible = true;
    }
    Changed(WorkflowEvent::MenuChanged);
    return loaded;
}

bool Workflow::LoadSourceSide() {
    DescriptionFileSet files;
    files.folder = PathFromUtf8(context_.sourceFolder);
    files.prefix = std::string(AppContext::SourceNamePart(driveLine_));
    files.version = context_.sourceVersion;
    files.textExtension = context_.textExtension;

    auto fresh = std::make_unique<ColKR3Set>();
    if (!cache_.LoadSourceSet(files, host(), *fresh)) return false;
    ReadSourceValues(PathFromUtf8(sourceFile_), *fresh, host());
    colKR3_ = std::move(fresh);

    menu_.startPictureVisible = false;
    menu_.sourceGridVisible = !menu_[M::mnuKR4ParOnly].checked;
    menu_.targetGridVisible = true;
    Changed(WorkflowEvent::LayoutChanged);
    sourceLoaded_ = true;
    Changed(WorkflowEvent::SourceGridFilled);
    Set(M::mnuConvert, true);
    Set(M::mnuConvertKR3, true);
    Set(M::mnuView, true);
    SetLineCaptions(menu_, context_, driveLine_);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

void Workflow::CloseTargetDescriptionFiles() { targetDescription_.CloseTargetDescriptionFiles(); }

std::unique_ptr<TargetParameterSet> Workflow::LoadTargetSide() {
    CloseTargetDescriptionFiles();
    DescriptionFileSet files;
    files.folder = PathFromUtf8(context_.targetFolder);
    files.prefix =
        targetPrefix_.empty() ? std::string(AppContext::TargetNamePart(driveLine_)) : targetPrefix_;
    std::optional<std::string> version =
        context_.FindTargetVersion(files.prefix, languageChanging_);
    if (!version) return nullptr;
    files.version = *version;
    files.textExtension = context_.textExtension;
    auto fresh = std::make_unique<TargetParameterSet>();
    if (!cache_.LoadTargetSet(files, host(), targetDescription_, *fresh)) {
        CloseTargetDescriptionFiles();
        return nullptr;
    }
    return fresh;
}

void Workflow::BuildTargetHeader() {
    targetHeader_ = paramorph::BuildTargetHeader(clock_, locale_, context_.sourceHeader, driveLine_,
                                                 context_.targetVersion);
}

void Workflow::FillTargetGrid() {
    targetConverted_ = true;
    Set(M::mnuClearKR4S, true);
    menu_.targetEditing = true;
    Changed(WorkflowEvent::TargetGridFilled);
}

bool Workflow::Convert() {
    BusyScope busy(host());
    if (!colKR3_) return false;
    std::unique_ptr<TargetParameterSet> fresh = LoadTargetSide();
    if (!fresh) return false;
    {
        std::optional<TextFileScope> texts;
        if (cache_.KeepsSets()) texts.emplace(*fresh);
        CConvert engine;
        engine.SetColKR3(colKR3_.get());
        engine.SetColKR4(&fresh->ColKR4);
        if (driveLine_ == DriveLineVector) {
            engine.ConvertKR4V();
        } else {
            engine.ConvertKR4S();
        }
    }
    target_ = std::move(fresh);
    origin_ = TargetOrigin::Converted;
    FillTargetGrid();
    BuildTargetHeader();
    Set(M::mnuStore, true);
    Set(M::mnuStoreAt, true);
    Changed(WorkflowEvent::MenuChanged);
    CloseTargetDescriptionFiles();
    return true;
}

void Workflow::ApplyDefaults(ColKR4Set& set) {
    for (CParameterKR4& record : set) {
        if (record.ReadOnly()) {
            record.SetSValue(record.SDefault());
        } else if (record.UserInputRequested()) {
            record.SetSValue(record.SDefault());
            record.loginfo().SetParType(ParTypeDefault);
        }
    }
}

bool Workflow::AcceptDefaults() {
    BusyScope busy(host());
    if (!targetConverted_ || !target_) {
        std::unique_ptr<TargetParameterSet> fresh = LoadTargetSide();
        if (!fresh) return false;
        target_ = std::move(fresh);
        origin_ = TargetOrigin::Defaults;
        BuildTargetHeader();
        {
            std::optional<TextFileScope> texts;
            if (cache_.KeepsSets()) texts.emplace(*target_);
            ApplyDefaults(target_->ColKR4);
        }
        CloseTargetDescriptionFiles();
    } else {
        TextFileScope texts(*target_);
        ApplyDefaults(target_->ColKR4);
    }
    menu_.targetGridVisible = true;
    Changed(WorkflowEvent::LayoutChanged);
    FillTargetGrid();
    Set(M::mnuStore, true);
    Set(M::mnuStoreAt, true);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

void Workflow::DeleteTargetParameters() {
    targetConverted_ = false;
    Changed(WorkflowEvent::TargetGridCleared);
    target_.reset();
    origin_ = TargetOrigin::None;
    menu_.targetEditing = false;
    Set(M::mnuClearKR4S, false);
    Changed(WorkflowEvent::MenuChanged);
}

bool Workflow::Save() { return SaveTarget(false, {}); }

bool Workflow::SaveAs() { return SaveTarget(true, {}); }

bool Workflow::SaveTo(const std::string& path) {
    if (path.empty()) return false;
    return SaveTarget(false, path);
}

std::string Workflow::ProposedTargetFile() const {
    if (!targetFile_.empty()) return targetFile_;
    if (sourceFile_.empty()) return {};
    // Beside the source file: its name with "_kr4" before the extension.
    const std::filesystem::path source(sourceFile_);
    std::filesystem::path proposed = source.parent_path() / source.stem();
    proposed += "_kr4.dnl";
    return PathText(proposed);
}

bool Workflow::SaveTarget(bool askForName, const std::string& givenPath) {
    std::string path = givenPath;
    if (path.empty()) {
        path = targetFile_;
        if (path.empty() || askForName) {
            path = host().GetSaveFileName(kSaveFilter, ProposedTargetFile());
            if (path.empty()) return false;
        }
    }
    TargetSaveRequest request;
    request.targetFile = PathFromUtf8(path);
    request.targetSet = ColKR4();
    request.noHeader = noHeader_;
    request.targetHeader = targetHeader_;
    request.driveLine = driveLine_;
    request.sourceFile = sourceFile_;
    request.sourceHeader = context_.sourceHeader;
    request.texts = menu_.logTexts;
    TargetSaveResult result = WriteTargetFiles(request, clock_, locale_, host());
    if (!result.ok) return false;
    targetFile_ = PathText(result.targetFile);
    logFile_ = PathText(result.logFile);
    Set(M::mnuShowLogFile, true);
    Set(M::mnuStartTessaro, true);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

void Workflow::ToggleKR4ParOnly() {
    MenuItemState& item = menu_[M::mnuKR4ParOnly];
    item.checked = !item.checked;
    menu_.sourceGridVisible = !item.checked;
    Changed(WorkflowEvent::MenuChanged);
    Changed(WorkflowEvent::LayoutChanged);
}

void Workflow::ShowLogFile() {
    if (logFile_.empty()) return;
    host().OpenLog(logFile_);
}

void Workflow::StartTessaro() {
    if (logFile_.empty()) return;
    host().OpenWithShell(targetFile_);
}

void Workflow::Language() {
    std::optional<int> chosen =
        host().ChooseLanguage(LanguagePositionForExtension(context_.textExtension));
    if (!chosen) return;
    BusyScope busy(host());
    context_.SetLanguage(*chosen);
    ChangeLanguage();
}

void Workflow::ReleaseSource() {
    sourceLoaded_ = false;
    colKR3_.reset();
    Changed(WorkflowEvent::SourceGridFilled);
}

void Workflow::ChangeLanguage() {
    languageChanging_ = true;
    SetMenuCaptions(menu_, context_);
    SetLineCaptions(menu_, context_, driveLine_);
    Changed(WorkflowEvent::MenuChanged);

    bool sourceAvailable = true;
    if (sourceLoaded_) {
        ReleaseSource();
        sourceAvailable = LoadSourceSide();
    }
    if (targetConverted_) {
        const TargetOrigin origin = origin_;
        DeleteTargetParameters();
        if (!sourceAvailable) {
            // Without its source set a conversion would leave every parameter unconverted
            // and still look like a result: the set stays deleted and cannot be saved.
            DisableTargetCommands();
            Changed(WorkflowEvent::MenuChanged);
        } else if (origin == TargetOrigin::Defaults) {
            // A set of defaults is rebuilt as defaults, not turned into a conversion.
            AcceptDefaults();
        } else {
            Convert();
        }
    } else if (!sourceAvailable) {
        DisableConversionCommands();
        Changed(WorkflowEvent::MenuChanged);
    }
    languageChanging_ = false;
}

}  // namespace paramorph
