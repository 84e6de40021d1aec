#include "description/DescriptionFiles.h"

#include <system_error>

#include "description/DescriptionRecords.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

bool OpenOne(const std::filesystem::path& path, std::string_view name, MessageSink& sink,
             const auto& read) {
    std::error_code error;
    if (!DescriptionFileSet::IsPlainFileName(name) || !std::filesystem::exists(path, error) ||
        !read(path)) {
        sink.ShowMessage(MsgCannotOpenFile, PathText(path));
        return false;
    }
    return true;
}

}  // namespace

bool DescriptionFiles::Open(const DescriptionFileSet& files, MessageSink& sink) {
    Close();
    indexPath = files.IndexPath();
    descriptionPath = files.DescriptionPath();
    textPath = files.TextPath();
    defaultPath = files.DefaultPath();
    const auto binary = [](BinaryFile& file) {
        return [&file](const std::filesystem::path& path) { return file.Load(path); };
    };
    const bool ok = OpenOne(indexPath, files.FileName(".zzz"), sink, binary(index)) &&
                    OpenOne(descriptionPath, files.FileName(".ppp"), sink, binary(description)) &&
                    OpenOne(textPath, files.FileName(files.textExtension), sink, binary(text)) &&
                    OpenOne(defaultPath, files.FileName(".set"), sink, binary(defaults));
    if (!ok) Close();
    return ok;
}

void DescriptionFiles::OpenBytes(const DescriptionFileSet& files, DescriptionBytes bytes) {
    Close();
    indexPath = files.IndexPath();
    descriptionPath = files.DescriptionPath();
    textPath = files.TextPath();
    defaultPath = files.DefaultPath();
    index = BinaryFile::FromBytes(std::move(bytes.index));
    description = BinaryFile::FromBytes(std::move(bytes.description));
    text = BinaryFile::FromBytes(std::move(bytes.text));
    defaults = BinaryFile::FromBytes(std::move(bytes.defaults));
}

void DescriptionFiles::Close() {
    index.Close();
    description.Close();
    text.Close();
    defaults.Close();
}

namespace detail {

std::optional<LoadFault> CheckIndexPointers(const DescriptionFiles& files, bool target,
                                            const ZZZIndex& index) {
    LoadFault fault;
    fault.path = PathText(files.indexPath);
    if (index.Count() == 0) {
        fault.kind = LoadFaultKind::IndexFileEmpty;
        return fault;
    }
    const std::int64_t pppLength = files.description.Length();
    if (pppLength == 0 || pppLength % kParRecordSize != 0) {
        fault.kind = LoadFaultKind::DescriptionFileSize;
        fault.path = PathText(files.descriptionPath);
        fault.length = pppLength;
        return fault;
    }
    const std::string pppName = PathText(files.descriptionPath.filename());
    const std::string textName = PathText(files.textPath.filename());
    const auto outside = [&](std::size_t i, std::string_view field, std::int64_t position,
                             const std::string& targetName, std::int64_t length) {
        fault.kind = LoadFaultKind::PointerOutside;
        fault.number = index.At(i).number();
        fault.firstOffset = static_cast<std::int64_t>(i) * kIndexRecordSize;
        fault.field = std::string(field);
        fault.pointer = position - 1;
        fault.target = targetName;
        fault.length = length;
        return fault;
    };
    for (std::size_t i = 0; i < index.Count(); ++i) {
        const CZZZElement& element = index.At(i);
        if (!files.description.Contains(element.ptrPPP(), kParRecordSize))
            return outside(i, "ptrPPP", element.ptrPPP(), pppName, pppLength);
        if (!files.text.Contains(element.ptrParText(), kTextFieldSize))
            return outside(i, "ptrParText", element.ptrParText(), textName, files.text.Length());
        if (!target) continue;
        const auto par = ReadParRecord(files.description, element.ptrPPP());
        if (!par) continue;  // cannot happen: checked above
        const auto attrWord = static_cast<std::int16_t>(par->AttrWord);
        const auto linkWord = static_cast<std::int16_t>(par->LinkWord);
        const bool indexed = IsBitSet(attrWord, attr::kIndexed);
        const bool textsPresent = IsBitSet(attrWord, attr::kTextsPresent);
        // The texts a group needs: `count` slots from `position` on.
        const auto group = [&](std::int64_t position, std::int64_t count) {
            return count <= 0 ||
                   files.text.Contains(position, kTextSlotSize * (count - 1) + kTextFieldSize);
        };
        if (indexed && textsPresent) {
            if (par->IndexTextCount < 0) {
                fault.kind = LoadFaultKind::IndexTextCountInvalid;
                fault.number = element.number();
                fault.firstOffset = static_cast<std::int64_t>(i) * kIndexRecordSize;
                fault.pointer = par->IndexTextCount;
                fault.path = PathText(files.descriptionPath);
                return fault;
            }
            if (!group(element.ptrFirstIndexText(), par->IndexTextCount))
                return outside(i, "ptrFirstIndexText", element.ptrFirstIndexText(), textName,
                               files.text.Length());
        }
        const bool valueTexts =
            indexed ? IsBitSet(linkWord, link::kIndexedValueTexts) : textsPresent;
        if (!valueTexts) continue;
        std::int64_t lines = 0;
        if (par->TypeCode() == kTypeCodeEnumeration) {
            lines = static_cast<std::int64_t>(par->upperLimitInteger) + 1;
        } else if (par->TypeCode() == kTypeCodeBitField) {
            lines = 2 * static_cast<std::int64_t>(HighestBit(par->upperLimitInteger)) + 2;
        }
        if (!group(element.ptrFirstEnumText(), lines))
            return outside(i, "ptrFirstEnumText", element.ptrFirstEnumText(), textName,
                           files.text.Length());
    }
    return std::nullopt;
}

bool LoadIndex(const DescriptionFiles& files, bool target, ZZZIndex& index, MessageSink& sink,
               std::optional<LoadFault>& fault) {
    ZZZIndex::Duplicate duplicate;
    if (index.Load(files.index, target, &duplicate)) {
        if (auto damaged = CheckIndexPointers(files, target, index)) {
            index.Clear();
            sink.ShowText(LoadFaultText(*damaged));
            fault = std::move(damaged);
            return false;
        }
        return true;
    }
    LoadFault twice;
    twice.kind = LoadFaultKind::IndexNumberTwice;
    twice.path = PathText(files.indexPath);
    twice.number = duplicate.number;
    twice.firstOffset = duplicate.firstPosition - 1;
    twice.secondOffset = duplicate.secondPosition - 1;
    sink.ShowText(LoadFaultText(twice));
    fault = std::move(twice);
    return false;
}

}  // namespace detail
}  // namespace paramorph
