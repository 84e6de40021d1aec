// The Windows registry itself, read only. Compiled on Windows only.

#include <cstring>
#include <vector>

#include "app/Registry.h"
#include "model/WindowsHeaders.h"

namespace paramorph {

namespace {

std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string Narrow(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// Reads one value from one view of HKEY_LOCAL_MACHINE. False when the key cannot be opened
// for reading or has no such value.
bool QueryView(const std::wstring& keyPath, const std::wstring& name, REGSAM view,
               RegistryValue& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<BYTE> data;
    // The value may grow between the two calls: ask again with the size it reports then.
    for (int attempt = 0; status == ERROR_SUCCESS && attempt < 4; ++attempt) {
        data.assign(size + sizeof(wchar_t), 0);
        DWORD got = size;
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &got);
        if (status == ERROR_MORE_DATA) {
            status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
            continue;
        }
        size = got;
        break;
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    value = RegistryValue{};
    if (type == REG_SZ) {
        const auto* chars = reinterpret_cast<const wchar_t*>(data.data());
        std::size_t length = size / sizeof(wchar_t);
        while (length > 0 && chars[length - 1] == L'\0') --length;
        value.type = RegistryValue::Type::String;
        value.text = Narrow(chars, length);
    } else if (type == REG_DWORD && size >= sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, data.data(), sizeof number);
        value.type = RegistryValue::Type::DWord;
        value.number = number;
    } else {
        value.type = RegistryValue::Type::Other;
    }
    return true;
}

}  // namespace

bool WindowsRegistry::QueryRegistryValue(std::string_view keyPath, std::string_view valueName,
                                         RegistryValue& value) const {
    const std::wstring key = Widen(keyPath);
    const std::wstring name = Widen(valueName);
    // The 64-bit view first; the commissioning tools' installers are 32-bit programs, whose
    // keys Windows keeps in the 32-bit view (below WOW6432Node).
    return QueryView(key, name, KEY_WOW64_64KEY, value) ||
           QueryView(key, name, KEY_WOW64_32KEY, value);
}

}  // namespace paramorph
