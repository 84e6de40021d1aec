#include "description/DescriptionFiles.h"

#include <system_error>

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
                    OpenOne(defaultPath, files.FileName(".set"), sink,
                            [this](const std::filesystem::path& path) {
                                return defaultsOpen = ReadWholeFile(path, defaults);
                            });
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
    defaults = std::move(bytes.defaults);
    defaultsOpen = true;
}

void DescriptionFiles::Close() {
    index.Close();
    description.Close();
    text.Close();
    defaults.clear();
    defaults.shrink_to_fit();
    defaultsOpen = false;
}

namespace detail {

bool LoadIndex(const DescriptionFiles& files, bool target, ZZZIndex& index, MessageSink& sink,
               std::optional<LoadFault>& fault) {
    ZZZIndex::Duplicate duplicate;
    if (index.Load(files.index, target, &duplicate)) return true;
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
