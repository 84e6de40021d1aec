#include "description/SourceDescription.h"

#include "description/DescriptionRecords.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"

namespace paramorph {

bool SourceDescription::OpenSourceDescriptionFiles(const DescriptionFileSet& files,
                                                   MessageSink& sink) {
    lastFault_.reset();
    return files_.Open(files, sink);
}

void SourceDescription::OpenSourceDescriptionBytes(const DescriptionFileSet& files,
                                                   DescriptionBytes bytes) {
    lastFault_.reset();
    files_.OpenBytes(files, std::move(bytes));
}

bool SourceDescription::LoadSourceIndex(MessageSink& sink) {
    return detail::LoadIndex(files_, false, index_, sink, lastFault_);
}

bool SourceDescription::LoadSourceParameters(ColKR3Set& colKR3, MessageSink& sink) {
    ColKR3Set loaded;
    std::vector<int> lines;
    LoadFault fault;
    const bool ok = detail::LoadParameterLines(
        files_, index_, loaded, lines, fault,
        [this](CParameterKR3& record, const DefaultLine& line, const CZZZElement& element) {
            record.SetIdentity(line.number, line.index);
            record.SetSDefault(line.defaultText);
            Describe(record, element);
        },
        [](CParameterKR3&, CParameterKR3&) {});
    if (!ok) {
        sink.ShowText(LoadFaultText(fault));
        lastFault_ = std::move(fault);
        return false;
    }
    colKR3 = std::move(loaded);
    return true;
}

bool SourceDescription::DescribeSourceParameter(CParameterKR3& record) const {
    const CZZZElement* element = index_.Find(record.number());
    if (element == nullptr) return false;
    Describe(record, *element);
    return true;
}

void SourceDescription::Describe(CParameterKR3& record, const CZZZElement& element) const {
    record.SetText(std::string());
    if (const auto field = ReadTextField(files_.text, element.ptrParText())) {
        record.SetText(DecodeSourceName(*field));
    }
    if (const auto par = ReadParRecord(files_.description, element.ptrPPP())) {
        const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
        record.SetReadOnly(IsBitSet(attrWord, attr::kReadOnly));
        record.SetIsIndexed(IsBitSet(attrWord, attr::kIndexed));
        record.SetDimension(UnitText(static_cast<std::uint8_t>(par->quantityCode),
                                     static_cast<std::uint8_t>(par->conversionCode)));
    }
}

void SourceDescription::CloseSourceDescriptionFiles() { files_.Close(); }

bool LoadSourceSet(const DescriptionFileSet& files, MessageSink& sink, ColKR3Set& colKR3) {
    SourceDescription description;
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
