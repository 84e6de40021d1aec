/*
 * Builds the target records and the two source lists from four files: the default file says which
 * records exist, and the index leads from a number to its texts and its description record. What
 * belongs to a number is read once into a prototype that its records are copied from; what depends
 * on the index is added to each copy. A text position beyond the end of the file is carried from
 * the first stage to the second, where the lowest one becomes a single note. Loading fills a local
 * set and hands it over at the end, together with shared ownership of the value-text access its
 * records point to.
 */
#include "description/TargetDescription.h"

#include <algorithm>
#include <limits>

#include "description/DescriptionRecords.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

// The index is 0, so numbers 0 and 1 get the keys "0.0" and "1.0" that IsFixedSourceKey tests for.
std::unique_ptr<CParameterKR4> FixedSource(std::int32_t number, std::string text) {
    auto record = std::make_unique<CParameterKR4>();
    record->SetIdentity(number, 0);
    record->SetIsIndexed(false);
    record->SetText(std::move(text));
    return record;
}

bool IsFixedSourceKey(const std::string& key) { return key == "0.0" || key == "1.0"; }

// Keeps the lowest position noted.
void NoteFirst(std::optional<std::int64_t>& first, std::int64_t position) {
    // Positions 900, 400 and 600 noted in that order leave 400.
    if (!first || position < *first) first = position;
}

// What a record's description finds beyond the end of its files: the record is marked and the
// file noted in `damage` (when given). The text file is noted once per record, at the first
// position the record needs beyond its end (NoteTexts, at the end of the description).
class DamageNotes {
public:
    // Holds references to the record, the element and the files, so it must not outlive the call
    // that describes the record.
    DamageNotes(CParameterKR4& record, const CZZZElement& element, const DescriptionFiles& files,
                DescriptionDamage* damage)
        : record_(record), element_(element), files_(files), damage_(damage) {}

    void TextBeyondEnd(std::int64_t position) { NoteFirst(textOutside_, position); }
    void Note(DamageKind kind, const BinaryFile& file, const std::filesystem::path& path,
              std::int64_t position) {
        // The mark does not depend on `damage_`: a record described singly, with no report to
        // fill, still shows that it is incomplete.
        record_.SetDescriptionDamaged(true);
        if (damage_ != nullptr)
            damage_->Note(kind, PathText(path), position - 1, file.Length(),
                          std::to_string(element_.number()));
    }
    void NoteTexts() {
        // Must come after the last text has been tried, or a lower position found later would be
        // lost.
        if (textOutside_) Note(DamageKind::BeyondEnd, files_.text, files_.textPath, *textOutside_);
    }

private:
    CParameterKR4& record_;
    const CZZZElement& element_;
    const DescriptionFiles& files_;
    DescriptionDamage* damage_;
    std::optional<std::int64_t> textOutside_;
};

// Limits, decimal digits, data type and the link flags from the description record.
void SetLimitsAndLinks(CParameterKR4& record, const ParRecord& par) {
    const auto attrWord = static_cast<std::int16_t>(par.AttrWord);
    const auto linkWord = static_cast<std::int16_t>(par.LinkWord);
    ParValue lower;
    ParValue upper;
    // The type code decides which pair of limit fields is meaningful: the float pair for the float
    // type, the integer pair for the others.
    if (par.TypeCode() == kTypeCodeFloat) {
        lower = ParValue::Float32(par.lowerLimitFloat);
        upper = ParValue::Float32(par.upperLimitFloat);
    } else {
        lower = ParValue::Int32(par.lowerLimitInteger);
        upper = ParValue::Int32(par.upperLimitInteger);
    }
    record.SetReadOnly(IsBitSet(attrWord, attr::kReadOnly));
    record.SetIsIndexed(IsBitSet(attrWord, attr::kIndexed));
    record.SetNoOfDecimalDigits(
        GetBitField(linkWord, link::kFirstDecimalBit, link::kLastDecimalBit));
    record.SetDataType2(GetBitField(attrWord, 0, 7));
    record.SetLowerLimit(lower);
    record.SetUpperLimit(upper);
    record.SetIsBinectorIn(IsBitSet(linkWord, link::kBinectorIn));
    record.SetIsConnectorIn(IsBitSet(linkWord, link::kConnectorIn));
    record.SetIsBinectorOut(IsBitSet(linkWord, link::kBinectorOut));
    record.SetIsConnectorOut(IsBitSet(linkWord, link::kConnectorOut));
}

// The index text of an indexed record with texts: its slot in the text group of the element.
void DescribeIndexText(CParameterKR4& record, const CZZZElement& element, const ParRecord& par,
                       const DescriptionFiles& files, DamageNotes& notes) {
    // A negative count is noted as damage at 4 bytes into the description record. The next check
    // then returns for an index from 0 up, so no slot is computed from it.
    if (par.IndexTextCount < 0) {
        notes.Note(DamageKind::IndexTextCount, files.description, files.descriptionPath,
                   element.ptrPPP() + 4);
    }
    // With a count of 3, indices 0 to 2 have a text and index 3 is left without one. This is not
    // damage.
    if (record.index() >= par.IndexTextCount) return;
    record.SetIndexText(std::string());
    // These entries get a fixed text without a look at the file, so a slot beyond its end is not
    // noted for them.
    if ((record.number() == 947 || record.number() == 949) && record.index() == 7) {
        record.SetIndexText("?????");
        return;
    }
    const std::int64_t first = element.ptrFirstIndexText();
    // The slots lie one after another, so index 2 starts two slot sizes after the first. The
    // product is formed in 64 bits so that a large index cannot overflow it.
    const std::int64_t position = first + kTextSlotSize * static_cast<std::int64_t>(record.index());
    // Position 0 stands for an offset that points nowhere (a negative one): the slot of a higher
    // index must not be taken from the start of the file.
    if (first <= 0) {
        notes.TextBeyondEnd(first);
    } else if (const auto field = ReadTextField(files.text, position)) {
        record.SetIndexText(DecodeTextField(*field));
    } else {
        notes.TextBeyondEnd(position);
    }
}

// Where the value texts of an enumeration or bit field start and how many lines they have.
void DescribeValueTexts(CParameterKR4& record, const CZZZElement& element, const ParRecord& par,
                        const BinaryFile& text, std::optional<std::int64_t>& textOutside) {
    // Set for other type codes too. Those keep the line count the record already has, and the
    // range check at the end uses that count.
    record.SetPtrFirstEnumText(element.ptrFirstEnumText());
    if (par.TypeCode() == kTypeCodeEnumeration) {
        record.SetParType2(ParType2Enumeration);
        // The values run from 0 to the upper limit, so a limit of 3 gives 4 lines. The sum is
        // formed in 64 bits because a limit of 2147483647 would overflow in 32; the result is then
        // capped at 2147483647.
        const std::int64_t lines = static_cast<std::int64_t>(par.upperLimitInteger) + 1;
        record.SetNumberOfEnumLines(static_cast<std::int32_t>(
            std::min<std::int64_t>(lines, std::numeric_limits<std::int32_t>::max())));
    } else if (par.TypeCode() == kTypeCodeBitField) {
        record.SetParType2(ParType2BitField);
        // A highest bit of 2 gives 2 * 2 + 2 = 6 lines, two for each of the bits 0 to 2.
        record.SetNumberOfEnumLines(2 * HighestBit(par.upperLimitInteger) + 2);
    }
    // The whole run of lines is checked now, although the texts themselves are read later through
    // the handle. The name may already have noted a position; the lower one stays.
    if (const auto outside = detail::FirstSlotOutside(text, element.ptrFirstEnumText(),
                                                      record.numberOfEnumLines())) {
        NoteFirst(textOutside, *outside);
    }
}

}  // namespace

bool TargetDescription::OpenTargetDescriptionFiles(const DescriptionFileSet& files,
                                                   MessageSink& sink) {
    lastFault_.reset();
    damage_.Clear();
    // Has to run before textFiles_ is replaced: textHandle_ belongs to the old object and could
    // not be closed through the new one.
    CloseTargetDescriptionFiles();
    // A fresh value-text access per load: records of an earlier set keep theirs, so a handle can
    // never lead them into a text file of another language or version.
    textFiles_ = std::make_shared<TargetTextFiles>(files.TextPath());
    // On failure textHandle_ is still 0 from the close above, so a later close has no text handle
    // to give back.
    if (!files_.Open(files, sink)) return false;
    textHandle_ = textFiles_->OpenLoaded(files_.text);
    return true;
}

void TargetDescription::OpenTargetDescriptionBytes(const DescriptionFileSet& files,
                                                   DescriptionBytes bytes) {
    lastFault_.reset();
    damage_.Clear();
    CloseTargetDescriptionFiles();
    textFiles_ = std::make_shared<TargetTextFiles>(files.TextPath());
    files_.OpenBytes(files, std::move(bytes));
    textHandle_ = textFiles_->OpenLoaded(files_.text);
}

bool TargetDescription::LoadTargetIndex(MessageSink& sink) {
    return detail::LoadIndex(files_, true, index_, sink, lastFault_, damage_);
}

bool TargetDescription::LoadTargetParameters(TargetParameterSet& set, MessageSink& sink) {
    TargetParameterSet loaded;
    // The records keep a plain pointer to this object. The set shares its ownership, so they can
    // still read their texts after a later load gives the loader a new one.
    loaded.textFiles = textFiles_;
    std::vector<int> lines;
    LoadFault fault;
    // The default file lists the indices of a number one after another, and they mostly have one
    // default: the number is described once, its default read once per text, on a record that
    // the records of the number start as copies of.
    struct Builder {
        TargetDescription& description;
        DescribedNumber last;
        CParameterKR4 undescribed;  // for a number the index file does not list

        const CParameterKR4& Prototype(int, const std::string& defaultText,
                                       const CZZZElement* element) {
            const char separator = description.files_.decimalSeparator;
            // Built afresh on each call, so a record of an unlisted number carries its own default
            // and nothing from the one before.
            if (element == nullptr) {
                undescribed = CParameterKR4();
                undescribed.SetSDefault(defaultText, separator);
                return undescribed;
            }
            // The fresh DescribedNumber also drops the default text. The default is therefore read
            // again for a new number even when its text is the same, since `defaulted` holds the
            // old number's description.
            if (last.element != element) {
                last = DescribedNumber{};
                last.element = element;
                description.DescribeNumber(last.record, *element, last.par, last.textOutside);
            }
            // A number with the defaults "0", "0" and "1" is described once and has its default
            // read twice.
            if (last.defaultText != defaultText) {
                last.defaulted = CParameterKR4();
                // The description goes in before the default, the same order that
                // DescribeTargetParameter expects of its callers.
                last.defaulted.TakeDescriptionOf(last.record);
                last.defaulted.SetSDefault(defaultText, separator);
                last.defaultText = defaultText;
            }
            return last.defaulted;
        }
        // The identity must be set first, because DescribeIndex uses the record's number and index
        // to choose the index text.
        void Complete(CParameterKR4& record, int number, int index, const CZZZElement* element) {
            record.SetIdentity(number, index);
            if (element != nullptr)
                description.DescribeIndex(record, *element, last.par, last.textOutside,
                                          &description.damage_);
        }
    } builder{*this, {}, {}};
    // The callback keeps the index count on the record passed as `zero`: indices 0, 1 and 3 leave
    // a count of 4, so the count can exceed the number of records.
    bool ok = detail::LoadParameterLines(
        files_, index_, loaded.ColKR4, lines, fault, damage_, builder,
        [](CParameterKR4& record, CParameterKR4& zero) {
            // "Highest index loaded + 1": the lines come in rising order, so this is the last one.
            zero.SetIndexCount(std::max(zero.indexCount(), record.index() + 1));
        });
    if (ok) {
        // The selectors find sources by key; a parameter 0 or 1 that is itself a source would hide
        // behind the fixed entries of the same key.
        for (std::size_t i = 0; i < loaded.ColKR4.Count(); ++i) {
            const CParameterKR4& record = loaded.ColKR4.At(i);
            // Only outputs enter the source lists, so a parameter 0 or 1 that is no output loads
            // normally.
            if ((record.IsBinectorOut() || record.IsConnectorOut()) &&
                IsFixedSourceKey(record.key())) {
                fault.kind = LoadFaultKind::CollidesWithFixedSource;
                fault.path = PathText(files_.defaultPath);
                // Relies on `lines` holding one entry for each record, in the order of the set.
                fault.line = lines[i];
                fault.number = record.number();
                fault.index = record.index();
                // A record that is both kinds of output is reported as a binector.
                fault.sourceList = record.IsBinectorOut() ? "binector" : "connector";
                ok = false;
                break;
            }
        }
    }
    // Both refusals meet here, with the fault filled either by LoadParameterLines or by the loop
    // above. The message is made before the fault is moved away.
    if (!ok) {
        sink.ShowText(LoadFaultText(fault));
        lastFault_ = std::move(fault);
        return false;
    }
    damage_.Report(sink);
    // The lists store the addresses of the records in loaded.ColKR4, so the move into `set` relies
    // on the records staying where they are.
    BuildBinectorSources(loaded.ColKR4, loaded.BinectorSources);
    BuildConnectorSources(loaded.ColKR4, loaded.ConnectorSources);
    set = std::move(loaded);
    return true;
}

bool TargetDescription::DescribeTargetParameter(CParameterKR4& record) const {
    const CZZZElement* element = index_.Find(record.number());
    if (element == nullptr) return false;
    std::optional<ParRecord> par;
    std::optional<std::int64_t> textOutside;
    // Both stages work directly on the caller's record here, without a prototype. The null pointer
    // in the second stage means that damage marks the record but enters no report.
    DescribeNumber(record, *element, par, textOutside);
    DescribeIndex(record, *element, par, textOutside, nullptr);
    return true;
}

void TargetDescription::DescribeNumber(CParameterKR4& record, const CZZZElement& element,
                                       std::optional<ParRecord>& par,
                                       std::optional<std::int64_t>& textOutside) const {
    record.SetText(std::string());
    if (const auto field = ReadTextField(files_.text, element.ptrParText())) {
        record.SetText(DecodeTextField(*field));
    } else {
        // Only remembered here: during a load this record is the prototype, and DescribeIndex has
        // to mark each record made from it.
        NoteFirst(textOutside, element.ptrParText());
    }
    par = ReadParRecord(files_.description, element.ptrPPP());
    // Limits, links and unit keep their initial values. The empty `par` tells DescribeIndex to
    // note the missing record.
    if (!par) return;
    SetLimitsAndLinks(record, *par);
    const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
    const auto linkWord = static_cast<std::int16_t>(par->LinkWord);
    const bool textsPresent = IsBitSet(attrWord, attr::kTextsPresent);
    // Needs the indexed flag that SetLimitsAndLinks has just set. For an indexed parameter the
    // texts-present bit stands for index texts, which DescribeIndex reads, so its value texts have
    // a bit of their own in the link word.
    const bool valueTexts =
        record.isIndexed() ? IsBitSet(linkWord, link::kIndexedValueTexts) : textsPresent;
    if (valueTexts) {
        record.SetFileNrParText(textHandle_);
        record.SetEnumTextSource(textFiles_.get());
        DescribeValueTexts(record, element, *par, files_.text, textOutside);
    }
    record.GetDisplayType();
    record.SetDimension(UnitText(static_cast<std::uint8_t>(par->quantityCode),
                                 static_cast<std::uint8_t>(par->conversionCode)));
}

void TargetDescription::DescribeIndex(CParameterKR4& record, const CZZZElement& element,
                                      const std::optional<ParRecord>& par,
                                      const std::optional<std::int64_t>& textOutside,
                                      DescriptionDamage* damage) const {
    DamageNotes notes(record, element, files_, damage);
    // Starts from what the number lacked: a name missing at 5000 and an index text missing at 4200
    // give one note, at 4200.
    if (textOutside) notes.TextBeyondEnd(*textOutside);
    // Without the description record the index text count is unknown, so no index text is tried. A
    // missing name is still noted before the return.
    if (!par) {
        notes.Note(DamageKind::BeyondEnd, files_.description, files_.descriptionPath,
                   element.ptrPPP());
        notes.NoteTexts();
        return;
    }
    const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
    if (IsBitSet(attrWord, attr::kTextsPresent) && record.isIndexed())
        DescribeIndexText(record, element, *par, files_, notes);
    notes.NoteTexts();
}

void TargetDescription::BuildBinectorSources(const ColKR4Set& colKR4, SourceList& binectorSources) {
    binectorSources.Clear();
    // Added first, so the fixed entries lead the list and hold their keys: Add would refuse a
    // later record with the key "0.0" or "1.0".
    binectorSources.AddOwned(FixedSource(0, "signal \"0\""));
    binectorSources.AddOwned(FixedSource(1, "signal \"1\""));
    for (CParameterKR4& record : colKR4) {
        if (record.IsBinectorOut()) binectorSources.Add(record);
    }
}

void TargetDescription::BuildConnectorSources(const ColKR4Set& colKR4,
                                              SourceList& connectorSources) {
    connectorSources.Clear();
    connectorSources.AddOwned(FixedSource(0, "const \"0\""));
    connectorSources.AddOwned(FixedSource(1, "const \"100\""));
    for (CParameterKR4& record : colKR4) {
        // Tested independently of the binector flag, so a record with both outputs appears in both
        // lists.
        if (record.IsConnectorOut()) connectorSources.Add(record);
    }
}

void TargetDescription::CloseTargetDescriptionFiles() {
    // The handle was opened on files_.text, so it is given back before the files are closed.
    // textFiles_ itself stays, since records and ReopenTargetTextFile still use it.
    if (textFiles_ && textHandle_ != 0) textFiles_->CloseTextFile(textHandle_);
    // Zero means no open handle, which makes a repeated close skip the text file.
    textHandle_ = 0;
    files_.Close();
}

std::optional<std::int16_t> TargetDescription::ReopenTargetTextFile() {
    if (!textFiles_) return std::nullopt;
    return textFiles_->ReopenTargetTextFile();
}

std::filesystem::path TargetDescription::TargetTextFilePath() const {
    return textFiles_ ? textFiles_->TargetTextFilePath() : std::filesystem::path();
}

bool TargetDescription::LoadTargetSet(const DescriptionFileSet& files, MessageSink& sink,
                                      TargetParameterSet& set) {
    CloseTargetDescriptionFiles();
    // Stops at the first step that fails. If that is a step after the opening, the files stay open
    // until the next close or load.
    return OpenTargetDescriptionFiles(files, sink) && LoadTargetIndex(sink) &&
           LoadTargetParameters(set, sink);
}

bool TargetDescription::LoadTargetSetFromBytes(const DescriptionFileSet& files,
                                               DescriptionBytes bytes, MessageSink& sink,
                                               TargetParameterSet& set) {
    // Closes an earlier load itself and reports no failure, so the result rests on the two steps
    // below.
    OpenTargetDescriptionBytes(files, std::move(bytes));
    return LoadTargetIndex(sink) && LoadTargetParameters(set, sink);
}

}  // namespace paramorph
