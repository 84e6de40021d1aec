// Fuzz target: a whole conversion of a source DNL file, as the workflow runs it on an accepted
// file: the source set and the target set are built from the sample installation's description
// files, the file's values go into the source set, the conversion rules run, and the target file
// and the log are built in memory. The input is the DNL file's bytes: the values of the file are
// the outside input that reaches every rule.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "convert/CConvert.h"
#include "description/DefaultFile.h"
#include "description/DescriptionFileSet.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "files/DnlFormat.h"
#include "files/SourceDnlFile.h"
#include "files/TargetDnlFile.h"
#include "files/TargetFileSaver.h"
#include "model/Locale.h"
#include "model/TextHelpers.h"

#ifndef PARAMORPH_SAMPLES_DIR
#error "PARAMORPH_SAMPLES_DIR names the sample installation"
#endif

namespace {

using namespace paramorph;

const std::filesystem::path kDevice =
    std::filesystem::path(PARAMORPH_SAMPLES_DIR) / "install" / "Tessaro" / "System" / "device";

// Every line of a file built for outside use ends with CR LF, and no CR or LF stands alone.
void CheckLineEnds(std::string_view bytes, const char* what) {
    fuzz::Expect(bytes.empty() || bytes.size() >= 2, what);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            fuzz::Expect(i + 1 < bytes.size() && bytes[i + 1] == '\n', what);
            ++i;
        } else {
            fuzz::Expect(bytes[i] != '\n', what);
        }
    }
    fuzz::Expect(bytes.empty() || bytes.substr(bytes.size() - 2) == "\r\n", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = fuzz::ScratchFolder() / "source.dnl";
    static const DescriptionFileSet sourceFiles{kDevice / "Krst", "krst_", "031", ".eng"};
    static const DescriptionFileSet targetFiles{kDevice / "Kr4s", "kr4s_", "012", ".eng"};
    fuzz::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));

    fuzz::CountingSink sink;
    const SourceFileResult opened = OpenSourceFile(path, sink);
    if (!opened.ok) return 0;

    ColKR3Set colKR3;
    fuzz::Expect(LoadSourceSet(sourceFiles, sink, colKR3), "the sample source set does not load");
    ReadSourceValues(path, colKR3, sink);

    TargetDescription loader;
    TargetParameterSet target;
    fuzz::Expect(loader.LoadTargetSet(targetFiles, sink, target),
                 "the sample target set does not load");
    {
        CConvert engine;
        engine.SetColKR3(&colKR3);
        engine.SetColKR4(&target.ColKR4);
        engine.ConvertKR4S();
    }
    loader.CloseTargetDescriptionFiles();

    std::tm moment{};
    moment.tm_year = 124;
    moment.tm_mday = 1;
    const FixedLocale locale;
    TargetSaveRequest request;
    request.targetFile = fuzz::ScratchFolder() / "target.dnl";
    request.targetSet = &target.ColKR4;
    request.noHeader = opened.info.noHeader;
    request.targetHeader = BuildTargetHeader(moment, locale, opened.info.sourceHeader, 1, "012");
    request.driveLine = 1;
    request.sourceFile = opened.info.sourceFile;
    request.sourceHeader = opened.info.sourceHeader;
    request.texts = LogTexts::FromMessages([](int n) { return "message " + std::to_string(n); });
    const TargetSaveContent content = BuildTargetSaveContent(request, "01.01.2024", "00:00");
    CheckLineEnds(content.targetBytes, "the target file has a line end other than CR LF");
    CheckLineEnds(content.logBytes, "the log has a line end other than CR LF");

    // The target file reads back: its header, then one line per record in set order, each naming
    // the record's number and index in the fixed columns.
    const auto lines = SplitLines(content.targetBytes);
    const std::size_t headerLines = request.noHeader ? 0 : request.targetHeader.size();
    fuzz::Expect(lines.size() == headerLines + target.ColKR4.Count(),
                 "the target file is not one line per record");
    std::size_t i = headerLines;
    for (const CParameterKR4& record : target.ColKR4) {
        const std::string_view line = lines[i++];
        fuzz::Expect(ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth) == record.number() &&
                         ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth) == record.index(),
                     "a target line does not name its record", line);
    }
    return 0;
}
