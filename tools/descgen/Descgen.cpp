/*
 * Turns a readable source text into a set of eight files on disk, and wraps this as a command-line
 * program. RunDescgen reads the source and hands it to GenerateDescriptionFiles, which parses it
 * and test-builds the image, then calls WriteDescriptionFiles to build it again and write it out.
 * Errors travel upwards as one string, and RunDescgen prints that string and picks the exit
 * status.
 */
#include <fstream>
#include <ostream>
#include <system_error>

#include "DescriptionSource.h"
#include "description/BinaryFile.h"
#include "model/Utf8Path.h"

namespace paramorph::descgen {
namespace {

// Writes beside the target and renames over it, so that a failed run leaves no half file.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Binary mode and the raw byte count matter here: the content already holds its own CR LF
        // pairs and binary records, which text mode could alter.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // The stream is tested after close, because buffered bytes may reach the disk only then
        // and a full disk would show up late.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = PathText(path) + ": cannot write the file";
            return false;
        }
    }
    std::error_code failure;
    // The temporary name differs from the target just by its suffix, so both lie in the same
    // folder and the rename need not copy data.
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        std::filesystem::remove(temporary, failure);
        error = PathText(path) + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::filesystem::path> DescriptionFilePaths(const DescriptionSource& source,
                                                        const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    for (const char* extension : {".zzz", ".ppp", ".set"}) {
        paths.push_back(folder / PathFromUtf8(source.Stem() + extension));
    }
    for (const auto extension : LanguageExtensions()) {
        paths.push_back(folder / PathFromUtf8(source.Stem() + std::string(extension)));
    }
    return paths;
}

bool WriteDescriptionFiles(const DescriptionSource& source, const std::filesystem::path& folder,
                           std::string& error) {
    DescriptionImage image;
    SourceError sourceError;
    if (!BuildDescriptionImage(source, image, sourceError)) {
        error = FormatSourceError("description source", sourceError);
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = PathText(folder) + ": cannot create the folder";
        return false;
    }
    const auto paths = DescriptionFilePaths(source, folder);
    // The order must match DescriptionFilePaths, since the loop below pairs path and content by
    // position alone.
    const std::string* contents[] = {&image.index,    &image.description, &image.defaults,
                                     &image.texts[0], &image.texts[1],    &image.texts[2],
                                     &image.texts[3], &image.texts[4]};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Files replaced before a failure stay replaced, so a failed run can leave a mix of new
        // and old files.
        if (!WriteFile(paths[i], *contents[i], error)) return false;
    }
    return true;
}

bool GenerateDescriptionFiles(std::string_view sourceText, std::string_view sourceName,
                              const std::filesystem::path& folder, std::string& error) {
    DescriptionSource source;
    SourceError sourceError;
    DescriptionImage image;
    // This build serves as a check: its image is dropped, but a fault found here is reported under
    // the caller's source name rather than the generic one in WriteDescriptionFiles.
    if (!ParseDescriptionSource(sourceText, source, sourceError) ||
        !BuildDescriptionImage(source, image, sourceError)) {
        error = FormatSourceError(sourceName, sourceError);
        return false;
    }
    return WriteDescriptionFiles(source, folder, error);
}

int RunDescgen(int argc, const char* const* argv, std::ostream& err) {
    // The count includes the program name, so 3 means two real arguments.
    if (argc != 3) {
        err << "usage: descgen SOURCE.txt OUTDIR\n"
               "Builds the description files (.zzz .ppp .set .deu .eng .esp .fra .ita) of one "
               "drive\n"
               "type and firmware version from SOURCE.txt into OUTDIR.\n";
        return 2;
    }
    const std::filesystem::path sourcePath = PathFromUtf8(argv[1]);
    std::string text;
    if (!ReadWholeFile(sourcePath, text)) {
        err << PathText(sourcePath) << ": cannot read the file\n";
        return 1;
    }
    std::string error;
    if (!GenerateDescriptionFiles(text, PathText(sourcePath), PathFromUtf8(argv[2]), error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace paramorph::descgen
