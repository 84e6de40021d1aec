/*
 * Flattens one target record into a single string, so that tests can compare two loads of it with
 * one equality check and see the difference in the failure message.
 */
#pragma once

#include <string>

#include "model/CEnumBitText.h"
#include "model/CParameterKR4.h"

namespace paramorph::testing {

// Everything the description files gave a target record, as one text to compare.
inline std::string TargetRecordFacts(CParameterKR4& record) {
    // The "|" after each field keeps neighbours apart: without it, 1 followed by 12 would read the
    // same as 11 followed by 2.
    std::string facts = record.text() + "|" + record.IndexText() + "|" + record.SDefault() + "|" +
                        std::to_string(record.DataType()) + "|" + record.SLowerLimitText() + "|" +
                        record.SUpperLimitText() + "|" + std::to_string(record.ReadOnly()) + "|" +
                        std::to_string(record.isIndexed()) + "|" + record.dimension() + "|" +
                        std::to_string(record.ParType2()) + "|" +
                        std::to_string(record.numberOfEnumLines()) + "|" +
                        std::to_string(record.indexCount()) + "|";
    for (const CEnumBitText& line : record.GetEnumBitTexts()) facts += line.Text1 + "/";
    return facts;
}

}  // namespace paramorph::testing
