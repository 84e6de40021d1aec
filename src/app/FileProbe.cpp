/*
 * Sorts the answer to one file status query into the kinds the program tells apart, keeping the
 * system's code and text for failures.
 */
#include "app/FileProbe.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "model/Utf8Path.h"

namespace paramorph {

FileProbeResult ProbeFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), ec);
    FileProbeResult result;
    // Tested before `ec`, which can be set for a missing file too; here that is an answer, not a
    // failure.
    if (status.type() == std::filesystem::file_type::not_found) return result;
    if (!ec) {
        // A folder or device exists but is no regular file, so the kind stays Missing.
        if (std::filesystem::is_regular_file(status)) result.kind = FileProbeResult::Kind::File;
        return result;
    }
    result.code = ec.value();
    result.description = ec.message();
#ifdef ENOMEDIUM
    if (result.code == ENOMEDIUM) {
        result.kind = FileProbeResult::Kind::NotReady;
        return result;
    }
#endif
    if (result.code == ENODEV || result.code == ENXIO) {
        result.kind = FileProbeResult::Kind::NoSuchDrive;
        return result;
    }
    result.kind = FileProbeResult::Kind::Failed;
    return result;
}

}  // namespace paramorph
