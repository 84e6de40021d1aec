#include "description/TargetDescription.h"

#include <algorithm>
#include <limits>

#include "description/DescriptionRecords.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

std::unique_ptr<CParameterKR4> FixedSource(std::int32_t number, std::string text) {
    auto record = std::make_unique<CParameterKR4>();
    record->SetIdentity(number, 0);
    record->SetIsIndexed(false);
    record->SetText(std::move(text));
    return record;
}

bool IsFixedSourceKey(const std::string& key) { return key == "0.0" || key == "1.0"; }

}  // namespace

bool TargetDescription::OpenTargetDescriptionFiles(const DescriptionFileSet& files,
                                                   MessageSink& sink) {
    lastFault_.reset();
    damage_.Clear();
    CloseTargetDescriptionFiles();
    // A fresh value-text access per load: records of an earlier set keep theirs, so a handle can
    // never lead them into a text file of another language or version.
    textFiles_ = std::make_shared<TargetTextFiles>(files.TextPath());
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
    loaded.textFiles = textFiles_;
    std::vector<int> lines;
    LoadFault fault;
    bool ok = detail::LoadParameterLines(
        files_, index_, loaded.ColKR4, lines, fault, damage_,
        [this](CParameterKR4& record, int number, int index, const std::string& defaultText,
               const CZZZElement* element) {
            record.SetIdentity(number, index);
            if (element != nullptr) Describe(record, *element, &damage_);
            record.SetSDefault(defaultText, files_.decimalSeparator);
        },
        [](CParameterKR4& record, CParameterKR4& zero) {
            // "Highest index loaded + 1": the lines come in rising order, so this is the last one.
            zero.SetIndexCount(std::max(zero.indexCount(), record.index() + 1));
        });
    if (ok) {
        // The selectors find sources by key; a parameter 0 or 1 that is itself a source would hide
        // behind the fixed entries of the same key.
        for (std::size_t i = 0; i < loaded.ColKR4.Count(); ++i) {
            const CParameterKR4& record = loaded.ColKR4.At(i);
            if ((record.IsBinectorOut() || record.IsConnectorOut()) &&
                IsFixedSourceKey(record.key())) {
                fault.kind = LoadFaultKind::CollidesWithFixedSource;
                fault.path = PathText(files_.defaultPath);
                fault.line = lines[i];
                fault.number = record.number();
                fault.index = record.index();
                fault.sourceList = record.IsBinectorOut() ? "binector" : "connector";
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        sink.ShowText(LoadFaultText(fault));
        lastFault_ = std::move(fault);
        return false;
    }
    damage_.Report(sink);
    BuildBinectorSources(loaded.ColKR4, loaded.BinectorSources);
    BuildConnectorSources(loaded.ColKR4, loaded.ConnectorSources);
    set = std::move(loaded);
    return true;
}

bool TargetDescription::DescribeTargetParameter(CParameterKR4& record) const {
    const CZZZElement* element = index_.Find(record.number());
    if (element == nullptr) return false;
    Describe(record, *element, nullptr);
    return true;
}

void TargetDescription::Describe(CParameterKR4& record, const CZZZElement& element,
                                 DescriptionDamage* damage) const {
    // What lies beyond the end of its file keeps its initial value, and the record is marked;
    // the text file is noted once per record, at the first position the record needs beyond its
    // end.
    std::optional<std::int64_t> textOutside;
    const auto textBeyondEnd = [&](std::int64_t position) {
        if (!textOutside || position < *textOutside) textOutside = position;
    };
    const auto note = [&](DamageKind kind, const BinaryFile& file,
                          const std::filesystem::path& path, std::int64_t position) {
        record.SetDescriptionDamaged(true);
        if (damage != nullptr)
            damage->Note(kind, PathText(path), position - 1, file.Length(),
                         std::to_string(element.number()));
    };
    const auto noteTexts = [&] {
        if (textOutside) note(DamageKind::BeyondEnd, files_.text, files_.textPath, *textOutside);
    };

    record.SetText(std::string());
    if (const auto field = ReadTextField(files_.text, element.ptrParText())) {
        record.SetText(DecodeTextField(*field));
    } else {
        textBeyondEnd(element.ptrParText());
    }
    const auto par = ReadParRecord(files_.description, element.ptrPPP());
    if (!par) {
        note(DamageKind::BeyondEnd, files_.description, files_.descriptionPath, element.ptrPPP());
        noteTexts();
        return;
    }
    const int typeCode = par->TypeCode();
    const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
    const auto linkWord = static_cast<std::int16_t>(par->LinkWord);

    ParValue lower;
    ParValue upper;
    if (typeCode == kTypeCodeFloat) {
        lower = ParValue::Float32(par->lowerLimitFloat);
        upper = ParValue::Float32(par->upperLimitFloat);
    } else {
        lower = ParValue::Int32(par->lowerLimitInteger);
        upper = ParValue::Int32(par->upperLimitInteger);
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

    const bool textsPresent = IsBitSet(attrWord, attr::kTextsPresent);
    if (textsPresent && record.isIndexed() && par->IndexTextCount < 0) {
        note(DamageKind::IndexTextCount, files_.description, files_.descriptionPath,
             element.ptrPPP() + 4);
    }
    if (textsPresent && record.isIndexed() && record.index() < par->IndexTextCount) {
        record.SetIndexText(std::string());
        if (record.key() == "947.7" || record.key() == "949.7") {
            record.SetIndexText("?????");
        } else {
            const std::int64_t first = element.ptrFirstIndexText();
            const std::int64_t position =
                first + kTextSlotSize * static_cast<std::int64_t>(record.index());
            // Position 0 stands for an offset that points nowhere (a negative one): the slot of
            // a higher index must not be taken from the start of the file.
            if (first <= 0) {
                textBeyondEnd(first);
            } else if (const auto field = ReadTextField(files_.text, position)) {
                record.SetIndexText(DecodeTextField(*field));
            } else {
                textBeyondEnd(position);
            }
        }
    }

    const bool valueTexts =
        record.isIndexed() ? IsBitSet(linkWord, link::kIndexedValueTexts) : textsPresent;
    if (valueTexts) {
        record.SetFileNrParText(textHandle_);
        record.SetEnumTextSource(textFiles_.get());
        record.SetPtrFirstEnumText(element.ptrFirstEnumText());
        if (typeCode == kTypeCodeEnumeration) {
            record.SetParType2(ParType2Enumeration);
            const std::int64_t lines = static_cast<std::int64_t>(par->upperLimitInteger) + 1;
            record.SetNumberOfEnumLines(static_cast<std::int32_t>(
                std::min<std::int64_t>(lines, std::numeric_limits<std::int32_t>::max())));
        } else if (typeCode == kTypeCodeBitField) {
            record.SetParType2(ParType2BitField);
            record.SetNumberOfEnumLines(2 * HighestBit(par->upperLimitInteger) + 2);
        }
        if (const auto outside = detail::FirstSlotOutside(files_.text, element.ptrFirstEnumText(),
                                                          record.numberOfEnumLines())) {
            textBeyondEnd(*outside);
        }
    }

    record.GetDisplayType();
    record.SetDimension(UnitText(static_cast<std::uint8_t>(par->quantityCode),
                                 static_cast<std::uint8_t>(par->conversionCode)));
    noteTexts();
}

void TargetDescription::BuildBinectorSources(const ColKR4Set& colKR4, SourceList& binectorSources) {
    binectorSources.Clear();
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
        if (record.IsConnectorOut()) connectorSources.Add(record);
    }
}

void TargetDescription::CloseTargetDescriptionFiles() {
    if (textFiles_ && textHandle_ != 0) textFiles_->CloseTextFile(textHandle_);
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
    return OpenTargetDescriptionFiles(files, sink) && LoadTargetIndex(sink) &&
           LoadTargetParameters(set, sink);
}

bool TargetDescription::LoadTargetSetFromBytes(const DescriptionFileSet& files,
                                               DescriptionBytes bytes, MessageSink& sink,
                                               TargetParameterSet& set) {
    OpenTargetDescriptionBytes(files, std::move(bytes));
    return LoadTargetIndex(sink) && LoadTargetParameters(set, sink);
}

}  // namespace paramorph
