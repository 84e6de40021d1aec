#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "description/DescriptionDamage.h"
#include "description/DescriptionFileSet.h"
#include "description/DescriptionFiles.h"
#include "description/DescriptionRecords.h"
#include "description/LoadFault.h"
#include "description/SourceList.h"
#include "description/TargetTextFiles.h"
#include "description/ZZZIndex.h"
#include "model/CParameterKR4.h"
#include "model/MessageSink.h"
#include "model/ParameterSet.h"

namespace paramorph {

// Everything one target load builds. Keep it together: the source lists point into ColKR4, and
// the records of value-text parameters read their texts through `textFiles`, which therefore
// lives as long as the set (it is declared first, so it is destroyed last).
struct TargetParameterSet {
    std::shared_ptr<TargetTextFiles> textFiles;
    ColKR4Set ColKR4;
    SourceList BinectorSources;
    SourceList ConnectorSources;
};

// Builds the target parameter set from the description files of a generation-4 drive.
//
// The steps as the workflow runs them: CloseTargetDescriptionFiles (an earlier load),
// OpenTargetDescriptionFiles, LoadTargetIndex, LoadTargetParameters (which ends by building the
// two source lists), then the conversion; the files stay open until CloseTargetDescriptionFiles.
// LoadTargetSet runs the first four steps in one call.
class TargetDescription {
public:
    // Reads index, description, text and default file; the text file's path becomes
    // TargetTextFilePath. A missing or unreadable file: message 62 with its path, false.
    // `files.version` is the version the version selection settled on.
    bool OpenTargetDescriptionFiles(const DescriptionFileSet& files, MessageSink& sink);

    // The same with the contents of the four files from memory (fuzzing, benchmarks); `files`
    // names them in messages, and TargetTextFilePath is its text path as usual.
    void OpenTargetDescriptionBytes(const DescriptionFileSet& files, DescriptionBytes bytes);

    // Builds TargetIndex. False (one message) when the index file lists a parameter number twice
    // or nothing can be described (detail::LoadIndex).
    bool LoadTargetIndex(MessageSink& sink);

    // Builds a new set (records, index counts, both source lists) and, on success, moves it into
    // `set`, replacing everything it held. Damaged description files do not stop it: the records
    // whose description or default came from a damaged part are marked (DescriptionDamaged) and
    // each damaged file is named once, in one report through `sink` (LastDamage). A default file
    // without a parameter line, or a parameter 0 or 1 that is a binector or connector output,
    // gives false with one message naming the file and line; `set` is then untouched.
    bool LoadTargetParameters(TargetParameterSet& set, MessageSink& sink);

    // All description attributes of one record, found by its number in TargetIndex (the default is
    // written by the caller afterwards); the record is marked when a part it needs lies beyond the
    // end of its file. False when the index does not list the number.
    bool DescribeTargetParameter(CParameterKR4& record) const;

    // The two fixed entries and then every binector (connector) output of the set, in set order.
    static void BuildBinectorSources(const ColKR4Set& colKR4, SourceList& binectorSources);
    static void BuildConnectorSources(const ColKR4Set& colKR4, SourceList& connectorSources);

    // Closes the four files. Records of value-text parameters keep working: their handle then
    // reads as closed and they reopen the text file by TargetTextFilePath.
    void CloseTargetDescriptionFiles();

    // A new handle of the target language text file, opened anew; the caller closes it with
    // TextFiles()->CloseTextFile. Nothing when no target load has named the file or it cannot be
    // opened.
    std::optional<std::int16_t> ReopenTargetTextFile();

    // The full path of the target language text file of the latest load (empty before any).
    std::filesystem::path TargetTextFilePath() const;
    // The value-text access of the latest load (the one its records point at); null before any.
    const std::shared_ptr<TargetTextFiles>& TextFiles() const { return textFiles_; }

    const ZZZIndex& TargetIndex() const { return index_; }
    const std::optional<LoadFault>& LastFault() const { return lastFault_; }
    // What the last load found damaged (empty when the files were whole).
    const DescriptionDamage& LastDamage() const { return damage_; }

    // CloseTargetDescriptionFiles, OpenTargetDescriptionFiles, LoadTargetIndex and
    // LoadTargetParameters in one call; the files stay open afterwards as after the single steps.
    bool LoadTargetSet(const DescriptionFileSet& files, MessageSink& sink, TargetParameterSet& set);
    // The same from the four files' contents in memory; `files` names them in messages, and its
    // text file path is where the records reopen the text file once these bytes are closed.
    bool LoadTargetSetFromBytes(const DescriptionFileSet& files, DescriptionBytes bytes,
                                MessageSink& sink, TargetParameterSet& set);

private:
    // A number's description is read and decoded once per load: the first of its records is
    // described on a fresh record kept here, the others share that record's description.
    struct DescribedNumber {
        const CZZZElement* element = nullptr;
        CParameterKR4 record;
        std::optional<ParRecord> par;             // none when it lies beyond the file's end
        std::optional<std::int64_t> textOutside;  // the first text position the number needs
                                                  // beyond the end of the text file
        std::optional<std::string> defaultText;   // the default text `defaulted` has read
        CParameterKR4 defaulted;                  // the description and that default
    };
    // What belongs to the number: its text, limits, links, value texts, unit; with the
    // description record (`par`) and the first text position beyond the end (`textOutside`).
    void DescribeNumber(CParameterKR4& record, const CZZZElement& element,
                        std::optional<ParRecord>& par,
                        std::optional<std::int64_t>& textOutside) const;
    // What belongs to the index (its index text), and the marks and damage notes of the record
    // for all its description needed beyond the end of a file.
    void DescribeIndex(CParameterKR4& record, const CZZZElement& element,
                       const std::optional<ParRecord>& par,
                       const std::optional<std::int64_t>& textOutside,
                       DescriptionDamage* damage) const;

    DescriptionFiles files_;
    ZZZIndex index_;
    std::shared_ptr<TargetTextFiles> textFiles_;
    std::int16_t textHandle_ = 0;  // the loader's handle of the text file in textFiles_
    std::optional<LoadFault> lastFault_;
    DescriptionDamage damage_;
};

}  // namespace paramorph
