#include "files/TextFileBuilder.h"

#include <algorithm>

#include "description/CodePage1252.h"

namespace paramorph {
namespace {

bool IsPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && byte != '\r' && byte != '\n';
  });
}

}  // namespace

void TextFileBuilder::Append(std::string_view utf8) {
  if (IsPlainAscii(utf8)) {
    bytes_.append(utf8);
    return;
  }
  Utf8ToCp1252(utf8, scratch_);
  std::replace(scratch_.begin(), scratch_.end(), '\r', ' ');
  std::replace(scratch_.begin(), scratch_.end(), '\n', ' ');
  bytes_.append(scratch_);
}

void TextFileBuilder::TabTo(std::size_t column) {
  const std::size_t target = column > 0 ? column - 1 : 0;
  const std::size_t length = LineLength();
  if (length > target) {
    EndLine();
  } else if (length == target) {
    return;
  }
  bytes_.append(target - LineLength(), ' ');
}

void TextFileBuilder::EndLine() {
  bytes_.append("\r\n");
  lineStart_ = bytes_.size();
}

std::size_t CodePageLength(std::string_view utf8) {
  if (IsPlainAscii(utf8)) return utf8.size();
  std::string bytes;
  Utf8ToCp1252(utf8, bytes);
  return bytes.size();
}

}  // namespace paramorph
