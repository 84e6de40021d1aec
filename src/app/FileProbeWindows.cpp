// Windows: the file attributes and the Win32 error code of a failure.

#include <filesystem>

#include "app/FileProbe.h"
#include "model/Utf8Path.h"
#include "model/WindowsHeaders.h"

namespace paramorph {

namespace {

std::string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return PathText(std::filesystem::path(text));
}

// Whether the drive or share the path starts on exists; a relative path is on the current
// drive, which does.
bool RootExists(const std::filesystem::path& path) {
    const std::filesystem::path root = path.root_path();
    if (root.empty() || !path.has_root_name()) return true;
    std::wstring text = root.wstring();
    if (text.back() != L'\\') text += L'\\';
    return GetDriveTypeW(text.c_str()) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

FileProbeResult ProbeFile(const std::string& path) {
    const std::filesystem::path wide = PathFromUtf8(path);
    FileProbeResult result;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            result.kind = FileProbeResult::Kind::File;
        return result;
    }
    const DWORD code = GetLastError();
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return result;
        case ERROR_PATH_NOT_FOUND:
            // A folder of the path is missing: the file does not exist. On a drive that does
            // not exist Windows answers the same; that is told apart by its root.
            if (RootExists(wide)) return result;
            result.kind = FileProbeResult::Kind::NoSuchDrive;
            break;
        case ERROR_NOT_READY:
            result.kind = FileProbeResult::Kind::NotReady;
            break;
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            result.kind = FileProbeResult::Kind::NoSuchDrive;
            break;
        default:
            result.kind = FileProbeResult::Kind::Failed;
            break;
    }
    result.code = static_cast<int>(code);
    result.description = SystemText(code);
    return result;
}

}  // namespace paramorph
