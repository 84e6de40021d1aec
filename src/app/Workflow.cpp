#include "app/Workflow.h"

#include <map>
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

// Both sets hold the same parameters in the same order, with the same value formats: the
// values of one fit the records of the other.
template <class Set>
bool SameParameters(const Set& a, const Set& b) {
    if (a.Count() != b.Count()) return false;
    for (std::size_t i = 0; i < a.Count(); ++i) {
        const auto& x = a.At(i);
        const auto& y = b.At(i);
        if (x.key() != y.key() || x.DataType() != y.DataType() || x.ReadOnly() != y.ReadOnly())
            return false;
    }
    return true;
}

// The same list object of `to` for every record that shared one in `from`, its entries the
// records of `set` with the same keys.
template <class List, class Set>
std::shared_ptr<List> MappedList(const List& list, const Set& set,
                                 std::map<const List*, std::shared_ptr<List>>& done) {
    std::shared_ptr<List>& mapped = done[&list];
    if (!mapped) {
        mapped = std::make_shared<List>();
        mapped->reserve(list.size());
        for (const auto* record : list) {
            if (record == nullptr) continue;
            if (auto* found = set.Find(record->key())) mapped->push_back(found);
        }
    }
    return mapped;
}

// Carries everything the user and the conversion decided from the records of `from` to the
// records of `to` with the same keys (same parameters, other description texts): value and
// status, the lists of source and linked parameters (pointing into `source` and `to`), the
// note and the folding. The enumeration value texts are read again in the new language.
void CarryTargetWork(const ColKR4Set& from, TargetParameterSet& to, const ColKR3Set& source) {
    std::map<const KR3List*, std::shared_ptr<KR3List>> sourceLists;
    std::map<const KR4List*, std::shared_ptr<KR4List>> linkedLists;
    TextFileScope texts(to);
    for (std::size_t i = 0; i < from.Count(); ++i) {
        const CParameterKR4& old = from.At(i);
        CParameterKR4& record = to.ColKR4.At(i);
        record.RestoreValueState(old.CaptureValueState());
        if (record.enumTextSource() != nullptr) record.SetValueText(record.ReadValueText());
        record.SetIsExpanded(old.isExpanded());
        CLogInfo& info = record.loginfo();
        info.SetLogText(old.loginfo().LogText());
        const KR3List* sources = old.loginfo().PeekColKR3Objects();
        info.SetColKR3Objects(sources ? MappedList(*sources, source, sourceLists) : nullptr);
        const KR4List* linked = old.loginfo().PeekColKR4Objects();
        info.SetColKR4Objects(linked ? MappedList(*linked, to.ColKR4, linkedLists) : nullptr);
    }
}

// Sets a flag for the lifetime of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

Workflow::Workflow(AppContext& context, const Locale& locale, const Clock& clock,
                   WorkflowOptions options)
    : context_(context), locale_(locale), clock_(clock), cache_(options.cacheDescriptionSets) {}

Workflow::~Workflow() { targetDescription_.CloseTargetDescriptionFiles(); }

void Workflow::Set(MenuItem item, bool enabled) { menu_[item].enabled = enabled; }

void Workflow::Changed(WorkflowEvent event) { host().Notify(event); }

void Workflow::ApplyLanguageTexts() {
    SetMenuCaptions(menu_, context_);
    logTexts_ = LogTexts::FromMessages([this](int n) { return context_.GetText(n); });
}

bool Workflow::Initialise() {
    decimalSeparator_ = DetectDecimalSeparator(locale_);
    menu_.startPictureVisible = true;
    context_.ResetLanguage();
    if (!context_.FindHostTools()) return false;
    Set(M::mnuFile, true);
    Set(M::mnuOpen, true);
    document_.TakeSourceFile({}, DriveLineNone, false);
    context_.ChooseTextLanguage();
    sourceLoaded_ = false;
    targetShown_ = false;
    languageChanging_ = false;
    ApplyLanguageTexts();
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

// --- unsaved changes ---------------------------------------------------------------------

bool Workflow::ConfirmDiscardChanges() {
    if (!document_.Modified() || !TargetSet()) return true;
    switch (host().AskUnsavedChanges()) {
        case UnsavedAnswer::Save:
            return Save();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

std::string Workflow::DocumentName() const {
    const std::string& path = !TargetFile().empty() ? TargetFile() : SourceFile();
    if (DriveLine() == DriveLineNone || path.empty()) return {};
    return PathText(PathFromUtf8(path).filename());
}

// --- Open ----------------------------------------------------------------------------------

bool Workflow::Open() {
    if (!ConfirmDiscardChanges()) return false;
    const std::string path = host().GetOpenFileName(kOpenFilter);
    if (path.empty()) return false;
    return LoadSourceFile(path);
}

bool Workflow::OpenFile(const std::string& path) {
    if (!ConfirmDiscardChanges()) return false;
    return LoadSourceFile(path);
}

bool Workflow::LoadSourceFile(const std::string& path) {
    BusyScope busy(host());
    SourceFileResult result = paramorph::OpenSourceFile(PathFromUtf8(path), host());
    if (!result.ok) return false;  // its message was shown; the current file stays

    // The device folders and the version of the new file: put back when it is not taken.
    const DriveSetting before = context_.Drive();
    const int driveLine = result.info.driveLine;
    auto refuse = [&] {
        context_.UseDrive(before);
        return false;
    };
    if (!context_.FindDeviceFolders(driveLine)) return refuse();
    context_.TakeSourceFile(result.info.sourceHeader, result.info.sourceVersion);
    // A header without a usable version line leaves the version to the description files
    // as well, instead of looking for files without a version in their names.
    if (result.info.noHeader || context_.SourceVersion().empty()) {
        if (!context_.FindSourceVersion(driveLine, false)) return refuse();
    }
    std::unique_ptr<ColKR3Set> fresh =
        LoadSourceSet(driveLine, result.info.sourceFile, context_.TextExtension());
    if (!fresh) return refuse();

    // The file is taken: it replaces the current one.
    if (targetShown_ || TargetSet()) ReleaseTarget();
    Set(M::mnuStore, false);
    Set(M::mnuStoreAt, false);
    Set(M::mnuDriveInfo, !result.info.noHeader);
    document_.TakeSourceFile(result.info.sourceFile, driveLine, result.info.noHeader);
    Set(M::mnuConvertKR3, true);
    Set(M::mnuDefaultKR4, true);
    menu_.windowCaption = context_.GetText(driveLine == DriveLineVector ? MsgWindowCaptionVector
                                                                        : MsgWindowCaptionStandard);
    sourcePrefix_ = std::string(AppContext::SourceNamePart(driveLine)) + context_.SourceVersion();
    targetPrefix_ = std::string(AppContext::TargetNamePart(driveLine));

    if (menu_[M::mnuKR4ParOnly].checked) menu_[M::mnuKR4ParOnly].checked = false;
    ShowSourceSide(std::move(fresh));
    Set(M::mnuShowLogFile, false);
    Set(M::mnuStartTessaro, false);
    if (context_.HostKind() == HostTessaro) {
        menu_[M::mnuStartTessaro].visible = true;
        menu_[M::mnuLine2].visible = true;
    }
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

std::unique_ptr<ColKR3Set> Workflow::LoadSourceSet(int driveLine, const std::string& sourceFile,
                                                   const std::string& textExtension,
                                                   bool readValues) {
    DescriptionFileSet files;
    files.folder = PathFromUtf8(context_.SourceFolder());
    files.prefix = std::string(AppContext::SourceNamePart(driveLine));
    files.version = context_.SourceVersion();
    files.textExtension = textExtension;
    files.decimalSeparator = decimalSeparator_;

    auto fresh = std::make_unique<ColKR3Set>();
    if (!cache_.LoadSourceSet(files, host(), *fresh)) return nullptr;
    if (!readValues) return fresh;
    // A source that cannot be read again has no values: stop as for a refused file (the
    // reader has said why), rather than show and convert a set of description defaults.
    if (!ReadSourceValues(PathFromUtf8(sourceFile), *fresh, host())) return nullptr;
    return fresh;
}

std::unique_ptr<ColKR3Set> Workflow::ShowSourceSide(std::unique_ptr<ColKR3Set> fresh) {
    std::unique_ptr<ColKR3Set> replaced = document_.ReplaceSourceSet(std::move(fresh));
    menu_.startPictureVisible = false;
    menu_.sourceGridVisible = !menu_[M::mnuKR4ParOnly].checked;
    menu_.targetGridVisible = true;
    sourceLoaded_ = true;
    // The grid takes the new set before anything is laid out: the records it showed are gone.
    Changed(WorkflowEvent::SourceGridFilled);
    Changed(WorkflowEvent::LayoutChanged);
    Set(M::mnuConvert, true);
    Set(M::mnuConvertKR3, true);
    Set(M::mnuView, true);
    SetLineCaptions(menu_, context_, DriveLine());
    Changed(WorkflowEvent::MenuChanged);
    return replaced;
}

bool Workflow::LoadSourceSide() {
    if (SourceFile().empty()) return false;
    std::unique_ptr<ColKR3Set> fresh =
        LoadSourceSet(DriveLine(), SourceFile(), context_.TextExtension());
    if (!fresh) return false;
    // The target set's lists point into the source set it was converted from.
    if (TargetSet()) ReleaseTarget();
    ShowSourceSide(std::move(fresh));
    return true;
}

void Workflow::DisableConversionCommands() {
    Set(M::mnuConvert, false);
    Set(M::mnuConvertKR3, false);
    Set(M::mnuView, false);
}

// --- target side ---------------------------------------------------------------------------

void Workflow::CloseTargetDescriptionFiles() { targetDescription_.CloseTargetDescriptionFiles(); }

std::unique_ptr<TargetParameterSet> Workflow::LoadTargetSide(const std::string& textExtension) {
    CloseTargetDescriptionFiles();
    DescriptionFileSet files;
    files.folder = PathFromUtf8(context_.TargetFolder());
    files.prefix = targetPrefix_.empty() ? std::string(AppContext::TargetNamePart(DriveLine()))
                                         : targetPrefix_;
    std::optional<std::string> version =
        context_.FindTargetVersion(files.prefix, languageChanging_);
    if (!version) return nullptr;
    files.version = *version;
    files.textExtension = textExtension;
    files.decimalSeparator = decimalSeparator_;
    auto fresh = std::make_unique<TargetParameterSet>();
    if (!cache_.LoadTargetSet(files, host(), targetDescription_, *fresh)) {
        CloseTargetDescriptionFiles();
        return nullptr;
    }
    return fresh;
}

void Workflow::FillTargetGrid() {
    targetShown_ = true;
    Set(M::mnuClearKR4S, true);
    menu_.targetEditing = true;
    Changed(WorkflowEvent::TargetGridFilled);
}

void Workflow::RunConversion(TargetParameterSet& fresh) {
    std::optional<TextFileScope> texts;
    if (cache_.KeepsSets()) texts.emplace(fresh);
    CConvert engine;
    engine.SetColKR3(ColKR3());
    engine.SetColKR4(&fresh.ColKR4);
    if (DriveLine() == DriveLineVector) {
        engine.ConvertKR4V();
    } else {
        engine.ConvertKR4S();
    }
}

std::unique_ptr<TargetParameterSet> Workflow::InstallTarget(
    std::unique_ptr<TargetParameterSet> fresh, TargetOrigin origin) {
    std::unique_ptr<TargetParameterSet> replaced =
        document_.InstallTarget(std::move(fresh), origin,
                                BuildTargetHeader(clock_, locale_, context_.SourceHeader(),
                                                  DriveLine(), context_.TargetVersion()));
    menu_.targetGridVisible = true;
    // The grid takes the new set before anything is laid out: the records it showed are gone.
    FillTargetGrid();
    Changed(WorkflowEvent::LayoutChanged);
    Set(M::mnuStore, true);
    Set(M::mnuStoreAt, true);
    Changed(WorkflowEvent::MenuChanged);
    return replaced;
}

bool Workflow::Convert() {
    if (!ColKR3()) return false;
    if (!ConfirmDiscardChanges()) return false;
    BusyScope busy(host());
    std::unique_ptr<TargetParameterSet> fresh = LoadTargetSide(context_.TextExtension());
    if (!fresh) return false;
    RunConversion(*fresh);
    InstallTarget(std::move(fresh), TargetOrigin::Converted);
    CloseTargetDescriptionFiles();
    return true;
}

void Workflow::ApplyDefaults(ColKR4Set& set, TargetValueChanges* changes, char separator) {
    for (CParameterKR4& record : set) {
        if (!record.ReadOnly() && !record.UserInputRequested()) continue;
        std::optional<CParameterKR4::ValueState> before;
        if (changes) before = record.CaptureValueState();
        record.SetSValue(record.SDefault(), separator);
        if (!record.ReadOnly()) record.loginfo().SetParType(ParTypeDefault);
        if (changes) {
            CParameterKR4::ValueState after = record.CaptureValueState();
            if (after != *before) changes->push_back({record.key(), std::move(*before), after});
        }
    }
}

bool Workflow::AcceptDefaults() {
    BusyScope busy(host());
    if (!targetShown_ || !TargetSet()) {
        std::unique_ptr<TargetParameterSet> fresh = LoadTargetSide(context_.TextExtension());
        if (!fresh) return false;
        {
            std::optional<TextFileScope> texts;
            if (cache_.KeepsSets()) texts.emplace(*fresh);
            ApplyDefaults(fresh->ColKR4, nullptr, decimalSeparator_);
        }
        InstallTarget(std::move(fresh), TargetOrigin::Defaults);
        CloseTargetDescriptionFiles();
        return true;
    }
    TargetValueChanges changes;
    {
        TextFileScope texts(*TargetSet());
        ApplyDefaults(TargetSet()->ColKR4, &changes, decimalSeparator_);
    }
    document_.RecordChanges(std::move(changes), {});
    menu_.targetGridVisible = true;
    // The grid takes the new set before anything is laid out: the records it showed are gone.
    FillTargetGrid();
    Changed(WorkflowEvent::LayoutChanged);
    Set(M::mnuStore, true);
    Set(M::mnuStoreAt, true);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

bool Workflow::ChangeTargetValue(const std::string& key, const CParameterKR4::ValueState& after) {
    CParameterKR4::ValueState state = after;
    const CParameterKR4* record = ColKR4() != nullptr ? ColKR4()->Find(key) : nullptr;
    if (record != nullptr && record->SValue() != after.sValue) state.note.clear();
    if (!document_.ChangeValue(key, state)) return false;
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

void Workflow::RecordTargetChanges(TargetValueChanges changes, std::string description) {
    if (changes.empty()) return;
    document_.RecordChanges(std::move(changes), std::move(description));
    Changed(WorkflowEvent::TargetGridFilled);
    Changed(WorkflowEvent::MenuChanged);
}

bool Workflow::Undo() {
    if (!document_.Undo()) return false;
    Changed(WorkflowEvent::TargetGridFilled);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

bool Workflow::Redo() {
    if (!document_.Redo()) return false;
    Changed(WorkflowEvent::TargetGridFilled);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

bool Workflow::DeleteTargetParameters() {
    if (!ConfirmDiscardChanges()) return false;
    ReleaseTarget();
    return true;
}

void Workflow::DiscardTarget() {
    if (TargetSet() || targetShown_) ReleaseTarget();
}

void Workflow::ReleaseTarget() {
    targetShown_ = false;
    Changed(WorkflowEvent::TargetGridCleared);
    document_.ReleaseTarget();
    menu_.targetEditing = false;
    Set(M::mnuClearKR4S, false);
    Changed(WorkflowEvent::MenuChanged);
}

// --- Save ----------------------------------------------------------------------------------

bool Workflow::Save() {
    if (saveCheck_ && !saveCheck_()) return false;
    return SaveTarget(false, {});
}

bool Workflow::SaveAs() {
    if (saveCheck_ && !saveCheck_()) return false;
    return SaveTarget(true, {});
}

bool Workflow::SaveTo(const std::string& path) {
    if (path.empty()) return false;
    return SaveTarget(false, path);
}

bool Workflow::SaveTo(const std::string& path, std::vector<NotCarriedOver> notCarriedOver) {
    if (path.empty()) return false;
    return SaveTarget(false, path, std::move(notCarriedOver));
}

std::string Workflow::ProposedTargetFile() const {
    if (!TargetFile().empty()) return TargetFile();
    if (SourceFile().empty()) return {};
    // The source file's name with "_kr4" before the extension, in the folder saved to last
    // (the drives of a plant go to one folder), else beside the source file.
    const std::filesystem::path source = PathFromUtf8(SourceFile());
    const std::string& lastFolder = document_.LastSaveFolder();
    const std::filesystem::path folder =
        lastFolder.empty() ? source.parent_path() : PathFromUtf8(lastFolder);
    std::filesystem::path proposed = folder / source.stem();
    proposed += "_kr4.dnl";
    return PathText(proposed);
}

bool Workflow::SaveTarget(bool askForName, const std::string& givenPath,
                          std::optional<std::vector<NotCarriedOver>> notCarriedOver) {
    std::string path = givenPath;
    if (path.empty()) {
        path = TargetFile();
        if (path.empty() || askForName) {
            // A name that would put the target or its log over the source is refused while
            // the user chooses it, not after.
            path = host().GetSaveFileName(
                kSaveFilter, ProposedTargetFile(), [this](const std::string& chosen) {
                    const std::optional<std::filesystem::path> over =
                        FileOverSource(PathFromUtf8(chosen), SourceFile());
                    if (over) host().ShowMessage(kMessageSameAsSource, PathText(*over));
                    return over.has_value();
                });
            if (path.empty()) return false;
        }
    }
    TargetSaveRequest request;
    request.targetFile = PathFromUtf8(path);
    request.targetSet = ColKR4();
    request.noHeader = NoHeader();
    request.targetHeader = TargetHeader();
    request.driveLine = DriveLine();
    request.sourceFile = SourceFile();
    request.sourceHeader = context_.SourceHeader();
    request.texts = logTexts_;
    if (ColKR3() && TargetSet()) {
        request.notCarriedOver.heading = context_.GetText(MsgNotCarriedOverHeading);
        request.notCarriedOver.defaultLabel = context_.GetText(MsgColumnDefault);
        request.notCarriedOver.noneText = context_.GetText(MsgNoneListed);
        // Views into the source records, which stay as they are while the files are written.
        request.notCarriedOver.lines =
            notCarriedOver ? std::move(*notCarriedOver) : NotCarriedOverList();
    }
    TargetSaveResult result = WriteTargetFiles(request, clock_, locale_, host());
    if (!result.ok) return false;
    document_.Saved(PathText(result.targetFile), PathText(result.logFile));
    Set(M::mnuShowLogFile, true);
    Set(M::mnuStartTessaro, true);
    Changed(WorkflowEvent::MenuChanged);
    return true;
}

std::vector<Problem> Workflow::Problems() const {
    if (!ColKR4()) return {};
    return FindProblems(*ColKR4());
}

std::vector<NotCarriedOver> Workflow::NotCarriedOverList() const {
    if (!ColKR3() || !TargetSet()) return {};
    if (Origin() == TargetOrigin::Defaults) return FindNotCarriedOver(*ColKR3(), {});
    return FindNotCarriedOver(*ColKR3());
}

std::unique_ptr<TargetParameterSet> Workflow::LoadTargetSetForCheck(int driveLine) {
    if (!context_.FindDeviceFolders(driveLine)) return nullptr;
    document_.SetDriveLine(driveLine);
    targetPrefix_ = std::string(AppContext::TargetNamePart(driveLine));
    std::unique_ptr<TargetParameterSet> fresh = LoadTargetSide(context_.TextExtension());
    CloseTargetDescriptionFiles();
    return fresh;
}

// --- View, Options -------------------------------------------------------------------------

void Workflow::ToggleKR4ParOnly() {
    MenuItemState& item = menu_[M::mnuKR4ParOnly];
    item.checked = !item.checked;
    menu_.sourceGridVisible = !item.checked;
    Changed(WorkflowEvent::MenuChanged);
    Changed(WorkflowEvent::LayoutChanged);
}

void Workflow::ShowLogFile() {
    if (LogFile().empty()) return;
    // Both are opened as they are; a log of another save is said to be one first.
    ReportLogMismatch(PathFromUtf8(TargetFile()), host());
    host().OpenLog(LogFile());
}

void Workflow::StartTessaro() {
    if (LogFile().empty()) return;
    ReportLogMismatch(PathFromUtf8(TargetFile()), host());
    // Where no program is set up for DNL files (no commissioning tool installed), say so
    // rather than do nothing.
    if (!host().OpenWithShell(TargetFile())) host().ShowMessage(MsgNoProgramForFile, TargetFile());
}

void Workflow::Language() {
    std::optional<int> chosen =
        host().ChooseLanguage(LanguagePositionForExtension(context_.TextExtension()));
    if (!chosen) return;
    ChangeLanguage(*chosen);
}

bool Workflow::ChangeLanguage(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= Languages().size()) return false;
    const std::string extension(Languages()[static_cast<std::size_t>(position)].extension);
    BusyScope busy(host());
    FlagScope changing(languageChanging_);

    // Both sets in the new language first; the current ones stay until everything is there.
    std::unique_ptr<ColKR3Set> source;
    if (sourceLoaded_ && ColKR3()) {
        // The file's values were read (and their problems reported) at Open: the set in the
        // new language takes them over below.
        source = LoadSourceSet(DriveLine(), SourceFile(), extension, false);
        if (!source) return false;
    }
    std::unique_ptr<TargetParameterSet> target;
    if (TargetSet()) {
        target = LoadTargetSide(extension);
        if (!target) return false;
    }
    const bool keep = !TargetSet() || (source && SameParameters(*ColKR3(), *source) &&
                                       SameParameters(*ColKR4(), target->ColKR4));
    if (!keep && !ConfirmDiscardChanges()) {
        CloseTargetDescriptionFiles();
        return false;
    }

    context_.SetLanguage(position);
    ApplyLanguageTexts();
    SetLineCaptions(menu_, context_, DriveLine());
    Changed(WorkflowEvent::MenuChanged);

    // The replaced sets live until the end: the old target set points into the old source.
    std::unique_ptr<ColKR3Set> retiredSource;
    std::unique_ptr<TargetParameterSet> retiredTarget;
    if (target && keep) {
        CarryTargetWork(*ColKR4(), *target, *source);
        retiredTarget = document_.SwapTargetTexts(std::move(target));
    }
    if (source) {
        // The values read at Open, by key: the description files may have changed on disk
        // since the file was read. A parameter the earlier set did not have got no value.
        for (CParameterKR3& record : *source) {
            if (const CParameterKR3* earlier = ColKR3()->Find(record.key()))
                record.TakeValueOf(*earlier);
            else
                record.RefuseSValue({});
        }
        retiredSource = ShowSourceSide(std::move(source));
    }
    if (keep) {
        if (TargetSet()) {
            FillTargetGrid();
            Changed(WorkflowEvent::MenuChanged);
        }
    } else if (!ColKR3()) {
        ReleaseTarget();
        DisableConversionCommands();
        Changed(WorkflowEvent::MenuChanged);
    } else {
        // Other parameters in the new language: the set is built again as it came about.
        const TargetOrigin origin = Origin();
        if (origin == TargetOrigin::Defaults) {
            std::optional<TextFileScope> texts;
            if (cache_.KeepsSets()) texts.emplace(*target);
            ApplyDefaults(target->ColKR4, nullptr, decimalSeparator_);
        } else {
            RunConversion(*target);
        }
        retiredTarget = InstallTarget(std::move(target), origin);
    }
    CloseTargetDescriptionFiles();
    return true;
}

}  // namespace paramorph
