/*
 * Brings the four description files into memory, from disk or from given bytes, and fills the
 * parameter index from them. Opening is all or nothing: one file that fails closes the others.
 * LoadIndex works on the opened files and separates two outcomes: a fault, which is shown at once
 * and ends the load, and a cut tail, which is only noted as damage. The remaining helpers look
 * into the loaded bytes without changing them.
 */
#include "description/DescriptionFiles.h"

#include <system_error>

#include "description/DescriptionRecords.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

bool OpenOne(const std::filesystem::path& path, std::string_view name, MessageSink& sink,
             const auto& read) {
    std::error_code error;
    // The name is checked first, so a refused one never reaches the file system. With the error
    // code, exists returns false on a failed query instead of throwing, and the user gets the same
    // message.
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
    decimalSeparator = files.decimalSeparator;
    indexPath = files.IndexPath();
    descriptionPath = files.DescriptionPath();
    textPath = files.TextPath();
    defaultPath = files.DefaultPath();
    const auto binary = [](BinaryFile& file) {
        return [&file](const std::filesystem::path& path) { return file.Load(path); };
    };
    // The chain stops at the first failure, so one failed load shows one message.
    const bool ok = OpenOne(indexPath, files.FileName(".zzz"), sink, binary(index)) &&
                    OpenOne(descriptionPath, files.FileName(".ppp"), sink, binary(description)) &&
                    OpenOne(textPath, files.FileName(files.textExtension), sink, binary(text)) &&
                    OpenOne(defaultPath, files.FileName(".set"), sink, binary(defaults));
    if (!ok) Close();
    return ok;
}

// Names are not checked here, since no path is opened.
void DescriptionFiles::OpenBytes(const DescriptionFileSet& files, DescriptionBytes bytes) {
    Close();
    decimalSeparator = files.decimalSeparator;
    indexPath = files.IndexPath();
    descriptionPath = files.DescriptionPath();
    textPath = files.TextPath();
    defaultPath = files.DefaultPath();
    index = BinaryFile::FromBytes(std::move(bytes.index));
    description = BinaryFile::FromBytes(std::move(bytes.description));
    text = BinaryFile::FromBytes(std::move(bytes.text));
    defaults = BinaryFile::FromBytes(std::move(bytes.defaults));
}

// Drops only the contents; the paths stay set, so they can still be named after a failed Open.
void DescriptionFiles::Close() {
    index.Close();
    description.Close();
    text.Close();
    defaults.Close();
}

namespace detail {

// A description record that cannot be read counts as not indexed.
bool IsIndexedParameter(const DescriptionFiles& files, const CZZZElement& element) {
    const auto par = ReadParRecord(files.description, element.ptrPPP());
    return par && IsBitSet(static_cast<std::int16_t>(par->AttrWord), attr::kIndexed);
}

std::optional<std::int64_t> FirstSlotOutside(const BinaryFile& file, std::int64_t position,
                                             std::int64_t count) {
    if (count <= 0) return std::nullopt;
    // Also keeps the room below from being negative: a room of -5 would divide to 0 and count slot
    // 0 as inside.
    if (!file.Contains(position, kTextFieldSize)) return position;
    // Slots 0 to `inside` - 1 lie wholly inside the file.
    const std::int64_t room = file.Length() - (position - 1) - kTextFieldSize;
    // The last slot needs only its 32 text bytes, not the full 34. From position 1, a file of 100
    // bytes has room 68 and holds 3 slots; with 99 bytes the room is 67, 2 slots fit, and position
    // 69 is returned for the third.
    const std::int64_t inside = room / kTextSlotSize + 1;
    if (inside >= count) return std::nullopt;
    return position + kTextSlotSize * inside;
}

bool LoadIndex(const DescriptionFiles& files, bool target, ZZZIndex& index, MessageSink& sink,
               std::optional<LoadFault>& fault, DescriptionDamage& damage) {
    ZZZIndex::Duplicate duplicate;
    if (!index.Load(files.index, target, &duplicate)) {
        LoadFault twice;
        twice.kind = LoadFaultKind::IndexNumberTwice;
        twice.path = PathText(files.indexPath);
        twice.number = duplicate.number;
        // Positions count from 1, the offsets in the fault from 0.
        twice.firstOffset = duplicate.firstPosition - 1;
        twice.secondOffset = duplicate.secondPosition - 1;
        sink.ShowText(LoadFaultText(twice));
        fault = std::move(twice);
        return false;
    }
    LoadFault refused;
    if (index.Count() == 0) {
        refused.kind = LoadFaultKind::IndexFileEmpty;
        refused.path = PathText(files.indexPath);
    } else if (files.description.Length() == 0) {
        refused.kind = LoadFaultKind::DescriptionFileEmpty;
        refused.path = PathText(files.descriptionPath);
    } else {
        // A tail shorter than a record: the whole records before it are used.
        const auto partRecord = [&](const BinaryFile& file, std::int64_t size,
                                    const std::filesystem::path& path) {
            if (file.Length() % size == 0) return;
            // The place is where the cut record starts: 40 bytes of 18-byte records give 36. The
            // count is 0 because no parameter record is marked for it.
            damage.Note(DamageKind::PartRecordAtEnd, PathText(path),
                        file.Length() - file.Length() % size, file.Length(), {}, 0);
        };
        partRecord(files.index, kIndexRecordSize, files.indexPath);
        partRecord(files.description, kParRecordSize, files.descriptionPath);
        return true;
    }
    // With an empty description file the index is already filled at this point, so its entries are
    // dropped before the load is refused.
    index.Clear();
    sink.ShowText(LoadFaultText(refused));
    fault = std::move(refused);
    return false;
}

}  // namespace detail
}  // namespace paramorph
