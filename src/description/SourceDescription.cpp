/*
 * Builds the source parameter records by joining four files: the default file says which records
 * exist and what their defaults are, and the index leads from a number to its name in the text
 * file and its record in the description file. The index must be loaded before the parameters,
 * because each record is described through the element found there. Faults and damage collect in
 * members that are reset on opening, so the index step and the parameter step share one report.
 * The two free functions run the whole sequence on a local object and close the files whatever the
 * result.
 */
#include "description/SourceDescription.h"

#include "description/DescriptionRecords.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"

namespace paramorph {

bool SourceDescription::OpenSourceDescriptionFiles(const DescriptionFileSet& files,
                                                   MessageSink& sink) {
    // Reset before the files are read, so that a failed opening does not leave the fault or damage
    // of an earlier load behind.
    lastFault_.reset();
    damage_.Clear();
    return files_.Open(files, sink);
}

void SourceDescription::OpenSourceDescriptionBytes(const DescriptionFileSet& files,
                                                   DescriptionBytes bytes) {
    lastFault_.reset();
    damage_.Clear();
    files_.OpenBytes(files, std::move(bytes));
}

bool SourceDescription::LoadSourceIndex(MessageSink& sink) {
    return detail::LoadIndex(files_, false, index_, sink, lastFault_, damage_);
}

bool SourceDescription::LoadSourceParameters(ColKR3Set& colKR3, MessageSink& sink) {
    ColKR3Set loaded;
    std::vector<int> lines;
    LoadFault fault;
    // Most parameters have one of a few default texts: a text is read once for a row of records
    // that have it, on a fresh record that each of them starts as a copy of.
    struct Builder {
        SourceDescription& description;
        DescribedNumber last;  // the default file lists the indices of a number one after another
        std::optional<std::string> defaultText;
        CParameterKR3 defaulted;

        // The returned reference is to a member that the next different text overwrites, so it has
        // to be copied before the next call.
        const CParameterKR3& Prototype(int, const std::string& text, const CZZZElement*) {
            // The optional starts without a value, which differs even from an empty text, so the
            // first call builds the prototype in any case.
            if (defaultText != text) {
                defaulted = CParameterKR3();
                defaulted.SetSDefault(text, description.files_.decimalSeparator);
                defaultText = text;
            }
            return defaulted;
        }
        // The prototype carries only a default, so identity and description are added here. A
        // number missing from the index has a null element and keeps just its default.
        void Complete(CParameterKR3& record, int number, int index, const CZZZElement* element) {
            record.SetIdentity(number, index);
            if (element != nullptr)
                description.Describe(record, *element, &description.damage_, last);
        }
    } builder{*this, {}, {}, {}};
    // The empty callback stands where the target loader raises the index count; source records
    // need no such step.
    const bool ok = detail::LoadParameterLines(files_, index_, loaded, lines, fault, damage_,
                                               builder, [](CParameterKR3&, CParameterKR3&) {});
    if (!ok) {
        sink.ShowText(LoadFaultText(fault));
        lastFault_ = std::move(fault);
        return false;
    }
    damage_.Report(sink);
    colKR3 = std::move(loaded);
    return true;
}

bool SourceDescription::DescribeSourceParameter(CParameterKR3& record) const {
    const CZZZElement* element = index_.Find(record.number());
    if (element == nullptr) return false;
    // Starts with no element, so the description is read from the files and not shared. The null
    // damage pointer means that the record is marked but nothing is added to the report.
    DescribedNumber number;
    Describe(record, *element, nullptr, number);
    return true;
}

void SourceDescription::Describe(CParameterKR3& record, const CZZZElement& element,
                                 DescriptionDamage* damage, DescribedNumber& last) const {
    // Elements are compared by address, so index_ must not change during a load. For records 5.0,
    // 5.1 and 6.0 the files are read for 5.0 and 6.0, while 5.1 shares what 5.0 got.
    if (last.element != &element) {
        last = DescribedNumber{};
        last.element = &element;
        DescribeNumber(record, element, last);
        last.record.ShareDescriptionOf(record);
    } else {
        record.ShareDescriptionOf(last.record);
    }
    // What lies beyond the end of its file keeps its initial value, and the record is marked.
    const auto beyondEnd = [&](const BinaryFile& file, const std::filesystem::path& path,
                               std::int64_t position) {
        // Positions count from 1 and the noted offset from 0, hence the subtraction below.
        record.SetDescriptionDamaged(true);
        if (damage != nullptr)
            damage->Note(DamageKind::BeyondEnd, PathText(path), position - 1, file.Length(),
                         std::to_string(element.number()));
    };
    // The flags are kept with the number, so records that only share the description are marked as
    // well.
    if (last.textMissing) beyondEnd(files_.text, files_.textPath, element.ptrParText());
    if (last.parMissing) beyondEnd(files_.description, files_.descriptionPath, element.ptrPPP());
}

void SourceDescription::DescribeNumber(CParameterKR3& record, const CZZZElement& element,
                                       DescribedNumber& number) const {
    // The record may come from a caller with a name already set; clearing it first leaves an empty
    // name when the text cannot be read.
    record.SetText(std::string());
    if (const auto field = ReadTextField(files_.text, element.ptrParText())) {
        record.SetText(DecodeSourceName(*field));
    } else {
        number.textMissing = true;
    }
    if (const auto par = ReadParRecord(files_.description, element.ptrPPP())) {
        const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
        record.SetReadOnly(IsBitSet(attrWord, attr::kReadOnly));
        record.SetIsIndexed(IsBitSet(attrWord, attr::kIndexed));
        // The casts keep both codes within 0 to 255, so a code held as -1 is looked up as 255.
        record.SetDimension(UnitText(static_cast<std::uint8_t>(par->quantityCode),
                                     static_cast<std::uint8_t>(par->conversionCode)));
    } else {
        number.parMissing = true;
    }
}

void SourceDescription::CloseSourceDescriptionFiles() { files_.Close(); }

bool LoadSourceSet(const DescriptionFileSet& files, MessageSink& sink, ColKR3Set& colKR3) {
    SourceDescription description;
    // The first step that fails stops the chain, but the close below still runs.
    const bool ok = description.OpenSourceDescriptionFiles(files, sink) &&
                    description.LoadSourceIndex(sink) &&
                    description.LoadSourceParameters(colKR3, sink);
    description.CloseSourceDescriptionFiles();
    return ok;
}

}  // namespace paramorph

namespace paramorph {

bool LoadSourceSetFromBytes(const DescriptionFileSet& files, DescriptionBytes bytes,
                            MessageSink& sink, ColKR3Set& colKR3) {
    SourceDescription description;
    description.OpenSourceDescriptionBytes(files, std::move(bytes));
    const bool ok =
        description.LoadSourceIndex(sink) && description.LoadSourceParameters(colKR3, sink);
    description.CloseSourceDescriptionFiles();
    return ok;
}

}  // namespace paramorph
