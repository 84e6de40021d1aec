/*
 * Supplies the conversion log's texts in two languages without a message table file. Each language
 * has a lookup function from message number to text, and LogTexts::FromMessages is given that
 * function to build the set of texts. Both maps hold the same numbers, so a test can change the
 * language and nothing else.
 */
#pragma once

#include <map>
#include <string>

#include "files/ConversionLog.h"

namespace paramorph::testing {

// The log's messages in English and German, as the message table holds them.
inline std::string EnglishMessage(int n) {
    // Built on the first call and kept for later ones. The marks |1 and |2 stay in the text as
    // they are; nothing is filled in here.
    static const std::map<int, std::string> texts = {
        {200, "C :"},
        {201, "FS:"},
        {202, "NC:"},
        {203, "UI:"},
        {210, "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard"},
        {211, "Paramorph: Convert KORVEL 3 Vector to KORVEL 4 Vector"},
        {212, "Conversion Date: "},
        {213, "Source = "},
        {214, "Source File Header:"},
        {215, "Target = "},
        {1285, "Target file check: CRC-32 |1 over |2 bytes"}};
    const auto it = texts.find(n);
    // An unknown number gives a visible text, not an exception.
    return it == texts.end() ? "No text" : it->second;
}

inline std::string GermanMessage(int n) {
    static const std::map<int, std::string> texts = {
        {200, "K :"},
        {201, "WE:"},
        {202, "NK:"},
        {203, "BE:"},
        {210, "Paramorph: Konvertieren KORVEL 3 Standard nach KORVEL 4 Standard"},
        {211, "Paramorph: Konvertieren KORVEL 3 Vector nach KORVEL 4 Vector"},
        {212, "Datum der Konvertierung: "},
        {213, "Quelle = "},
        {214, "Header des Quellfiles:"},
        {215, "Ziel = "},
        {1285, "Prüfsumme der Zieldatei: CRC-32 |1 über |2 Bytes"}};
    const auto it = texts.find(n);
    return it == texts.end() ? "No text" : it->second;
}

inline LogTexts EnglishLogTexts() { return LogTexts::FromMessages(EnglishMessage); }
inline LogTexts GermanLogTexts() { return LogTexts::FromMessages(GermanMessage); }

}  // namespace paramorph::testing
