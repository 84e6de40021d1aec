#pragma once

#include <string>
#include <string_view>

namespace paramorph {

// Windows-1252, the single-byte code page of the description text files, the default files, the
// DNL files and the log. Inside the program every text is UTF-8; these two functions are the
// boundary.
//
// Decoding never fails: the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the C1 control characters of the same number, as the Windows conversion does, so
// that decoding and encoding back give the original bytes.
std::string Cp1252ToUtf8(std::string_view bytes);
// The same into `out` (replacing what it held), so that a caller reading line after line keeps
// one buffer.
void Cp1252ToUtf8(std::string_view bytes, std::string& out);

// Encodes UTF-8 text as Windows-1252 bytes into `bytes`. A character the code page cannot hold and
// every malformed UTF-8 sequence become "?"; the result is false when that happened at least once.
bool Utf8ToCp1252(std::string_view text, std::string& bytes);

// The same, for callers that accept the "?" replacements.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace paramorph
