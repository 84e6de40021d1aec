/*
 * Keeps a table from handle numbers to open texts, each backed by a copy in memory or by a stream
 * on disk. Both kinds get their handle from one counter and are read through the same lookup,
 * bounds check and conversion from code page 1252 to UTF-8. Closing a handle drops its table
 * entry, which frees the copy or closes the stream.
 */
#include "description/TargetTextFiles.h"

#include <system_error>

#include "description/CodePage1252.h"
#include "description/DescriptionRecords.h"

namespace paramorph {

TargetTextFiles::~TargetTextFiles() { CloseAll(); }

std::optional<std::int16_t> TargetTextFiles::NewHandle() {
    // Handles run from 1 to 32767 and are reused only when the counter wraps, so a record holding
    // an old handle is very unlikely to meet a new file under it (and then it is the same file).
    for (int tries = 0; tries < 32767; ++tries) {
        const std::int16_t handle = nextHandle_;
        nextHandle_ = nextHandle_ == 32767 ? 1 : static_cast<std::int16_t>(nextHandle_ + 1);
        // The counter never yields 0, which leaves 0 free as the failure result of OpenLoaded.
        if (open_.count(handle) == 0) return handle;
    }
    return std::nullopt;
}

std::int16_t TargetTextFiles::OpenLoaded(BinaryFile file) {
    const auto handle = NewHandle();
    if (!handle) return 0;
    OpenFile entry;
    // Taken before the move below, which may leave the file object empty.
    entry.length = file.Length();
    entry.memory = std::move(file);
    open_.emplace(*handle, std::move(entry));
    return *handle;
}

EnumTextSource::ReadResult TargetTextFiles::ReadTextField(std::int16_t handle,
                                                          std::int64_t position,
                                                          std::string& field) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return ReadResult::HandleClosed;
    OpenFile& file = it->second;
    // Positions are 1-based and the whole field must fit: in a 64-byte file position 33 is the
    // last one accepted.
    if (position < 1 || position - 1 > file.length - kTextFieldSize) return ReadResult::Failed;
    if (file.stream == nullptr) {
        const auto bytes = paramorph::ReadTextField(file.memory, position);
        if (!bytes) return ReadResult::Failed;
        field = Cp1252ToUtf8(*bytes);
        return ReadResult::Ok;
    }
    char buffer[kTextFieldSize];
    // A failed earlier read leaves its error bits set, and the seek and read would then fail too.
    file.stream->clear();
    file.stream->seekg(static_cast<std::streamoff>(position - 1));
    file.stream->read(buffer, sizeof buffer);
    if (!*file.stream || file.stream->gcount() != static_cast<std::streamsize>(sizeof buffer)) {
        return ReadResult::Failed;
    }
    field = Cp1252ToUtf8(std::string_view(buffer, sizeof buffer));
    return ReadResult::Ok;
}

std::optional<std::int16_t> TargetTextFiles::ReopenTargetTextFile() {
    std::error_code error;
    if (path_.empty() || !std::filesystem::is_regular_file(path_, error)) return std::nullopt;
    const auto length = std::filesystem::file_size(path_, error);
    if (error) return std::nullopt;
    const auto handle = NewHandle();
    if (!handle) return std::nullopt;
    // The handle enters the table only after the stream has opened, so a failure here leaves no
    // entry.
    auto stream = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!*stream) return std::nullopt;
    OpenFile entry;
    entry.stream = std::move(stream);
    entry.length = static_cast<std::int64_t>(length);
    open_.emplace(*handle, std::move(entry));
    return handle;
}

void TargetTextFiles::CloseTextFile(std::int16_t handle) {
    const auto it = open_.find(handle);
    if (it != open_.end()) open_.erase(it);
}

void TargetTextFiles::CloseAll() { open_.clear(); }

}  // namespace paramorph
