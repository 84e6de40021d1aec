#pragma once

#include <optional>

#include "description/DescriptionDamage.h"
#include "description/DescriptionFileSet.h"
#include "description/DescriptionFiles.h"
#include "description/LoadFault.h"
#include "description/ZZZIndex.h"
#include "model/CParameterKR3.h"
#include "model/MessageSink.h"
#include "model/ParameterSet.h"

namespace paramorph {

// Builds the source parameter set (ColKR3) from the description files of a generation-3 drive.
//
// The steps as the workflow runs them: OpenSourceDescriptionFiles, LoadSourceIndex,
// LoadSourceParameters, (the DNL values), CloseSourceDescriptionFiles; after a false result the
// later steps are skipped and the files closed. LoadSourceSet runs them all in one call.
class SourceDescription {
public:
    // Reads index, description, text and default file. A missing or unreadable one: message 62
    // with its path, false.
    bool OpenSourceDescriptionFiles(const DescriptionFileSet& files, MessageSink& sink);

    // The same with the contents of the four files from memory (fuzzing, benchmarks); `files`
    // only names them in messages.
    void OpenSourceDescriptionBytes(const DescriptionFileSet& files, DescriptionBytes bytes);

    // Builds SourceIndex from the index file. False (one message through `sink`) when the index
    // file lists a parameter number twice or nothing can be described (detail::LoadIndex).
    bool LoadSourceIndex(MessageSink& sink);

    // Builds a new set from the default file and the descriptions and, on success, moves it into
    // `colKR3` (replacing what it held). Damaged description files do not stop it: the records
    // whose description or default came from a damaged part are marked (DescriptionDamaged) and
    // each damaged file is named once, in one report through `sink` (LastDamage). Only a default
    // file without a parameter line gives false, with one message; `colKR3` is then untouched.
    bool LoadSourceParameters(ColKR3Set& colKR3, MessageSink& sink);

    // Name, read-only flag, indexed flag and unit of one record, found by its number in
    // SourceIndex; the record is marked when a part lies beyond the end of its file. False when
    // the index does not list the number (the record is left as it was).
    bool DescribeSourceParameter(CParameterKR3& record) const;

    void CloseSourceDescriptionFiles();

    const ZZZIndex& SourceIndex() const { return index_; }
    // What the last refused load found wrong (not set for a missing file).
    const std::optional<LoadFault>& LastFault() const { return lastFault_; }
    // What the last load found damaged (empty when the files were whole).
    const DescriptionDamage& LastDamage() const { return damage_; }

private:
    // A number's description is read and decoded once per load: the first of its records is
    // described, the others share its description.
    struct DescribedNumber {
        const CZZZElement* element = nullptr;
        CParameterKR3 record;      // shares the description of the number
        bool textMissing = false;  // the text lies beyond the end of the text file
        bool parMissing = false;   // the description record lies beyond the end of its file
    };
    // Describes `record` (sharing the description of `last` when it is of the same element) and
    // marks and notes what its description needs beyond the end of a file.
    void Describe(CParameterKR3& record, const CZZZElement& element, DescriptionDamage* damage,
                  DescribedNumber& last) const;
    void DescribeNumber(CParameterKR3& record, const CZZZElement& element,
                        DescribedNumber& number) const;

    DescriptionFiles files_;
    ZZZIndex index_;
    std::optional<LoadFault> lastFault_;
    DescriptionDamage damage_;
};

// Open, index, parameters and close in one call. `colKR3` is replaced only on success.
bool LoadSourceSet(const DescriptionFileSet& files, MessageSink& sink, ColKR3Set& colKR3);
// The same from the four files' contents in memory; `files` only names them in messages.
bool LoadSourceSetFromBytes(const DescriptionFileSet& files, DescriptionBytes bytes,
                            MessageSink& sink, ColKR3Set& colKR3);

}  // namespace paramorph
