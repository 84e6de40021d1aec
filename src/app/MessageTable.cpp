/*
 * Loads the embedded message tables into one map and looks messages up in it. Builtin passes each
 * embedded file to AddTable, which parses it line by line and stores the texts under keys from
 * EntryNumber. LoadText builds its key with the same EntryNumber, so a change to the numbering
 * reaches storing and looking up together. Lines that can't be used are noted in problems_ and
 * loading goes on with the next line.
 */
#include "app/MessageTable.h"

#include <array>
#include <charconv>

#include "app/MessageData.h"

namespace paramorph {

namespace {

// Ascending, with gaps between the groups. The size is written out: a surplus number does not
// compile, but a missing one would leave a 0 at the end. AddTable does not consult this list; it
// takes any number from 0 to kLastMessageNumber.
constexpr std::array<int, 348> kMessageNumbers = {
    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,   16,
    17,   18,   19,   20,   21,   22,   23,   24,   50,   51,   52,   53,   54,   55,   56,   57,
    58,   59,   60,   61,   62,   63,   64,   150,  151,  152,  153,  154,  155,  156,  157,  158,
    159,  160,  170,  171,  200,  201,  202,  203,  210,  211,  212,  213,  214,  215,  260,  280,
    281,  282,  300,  320,  321,  340,  341,  342,  343,  344,  360,  361,  362,  380,  381,  382,
    420,  421,  440,  900,  901,  902,  903,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1050, 1051,
    1052, 1053, 1054, 1055, 1056, 1057, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1070,
    1071, 1072, 1073, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112,
    1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128,
    1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144,
    1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160,
    1161, 1162, 1163, 1164, 1165, 1166, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1210,
    1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1230, 1231,
    1232, 1233, 1234, 1235, 1236, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259, 1260,
    1261, 1262, 1263, 1270, 1271, 1272, 1273, 1274, 1280, 1285, 1286, 1287, 1288, 1290, 1291, 1292,
    1293, 1294, 1295, 1296, 1297, 1298, 1299, 1300, 1301, 1302, 1400, 1401, 1402, 1403, 1404, 1405,
    1406, 1450, 1451, 1452, 1453, 1454, 1455, 1456, 1457, 1458, 1459, 1460, 1461, 1462, 1463, 1464,
    1465, 1466, 1467, 1468, 1469, 1470, 1471, 1472, 1473, 1474, 1475, 1476, 1477, 1478, 1479, 1480,
    1481, 1482, 1483, 1484, 1485, 1486, 1487, 1488, 1489, 1490, 1491, 1492, 1493, 1494, 1495, 1496,
    1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515,
    1516, 1517, 1518, 1519, 1520, 1521, 1522, 1523, 1524, 1525, 1526, 1527, 1528, 1529, 1530, 1531,
    1532, 1533, 1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541, 1542, 1543};

constexpr int kLastMessageNumber = MessageTable::kHighestMessage;
// Well above the largest entry of the original numbering, which is 80 * 1000 + 999 = 80999.
constexpr int kLaterMessagesBase = 1000000;

// The stems are compared exactly, case included. Any other stem gives -1, which EntryNumber treats
// as an identifier out of range.
int LanguageIdOfFile(std::string_view stem) {
    if (stem == "deu") return LanguageGerman;
    if (stem == "eng") return LanguageEnglish;
    if (stem == "esp") return LanguageSpanish;
    if (stem == "fra") return LanguageFrench;
    if (stem == "ita") return LanguageItalian;
    return -1;
}

}  // namespace

std::span<const int> MessageNumbers() { return kMessageNumbers; }

// Built on the first call and kept until the program ends, so MessageTexts can hold a plain
// pointer to it.
const MessageTable& MessageTable::Builtin() {
    static const MessageTable table = [] {
        MessageTable t;
        for (const EmbeddedMessageFile& file : EmbeddedMessageFiles()) {
            t.AddTable(LanguageIdOfFile(file.language), std::string(file.language) + ".txt",
                       file.bytes);
        }
        return t;
    }();
    return table;
}

// English (1033) has offset 9, so message 150 is entry 9150 and message 1200 is entry 1091200. The
// step of 10000 between languages in the upper range leaves room for numbers up to
// kHighestMessage.
int MessageTable::EntryNumber(int languageId, int n) {
    int offset = languageId - 1024;
    if (offset < 0 || offset > 80) offset = LanguageGerman - 1024;
    // The numbers from 1000 on (messages added later) have a range of their own above the
    // entries of the original numbering.
    if (n >= 1000) return kLaterMessagesBase + offset * 10000 + n;
    return offset * 1000 + n;
}

void MessageTable::AddTable(int languageId, std::string_view fileName, std::string_view bytes) {
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // A last line without a line feed has end at bytes.size(), so start passes the size and
        // the loop ends.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t tab = line.find('\t');
        int n = 0;
        // The number has to fill everything before the tab: "12a" stops short of it and an empty
        // number sets ec. Without a tab the whole line is parsed, but the test below then rejects
        // it before it uses tab as an offset.
        auto [ptr, ec] = std::from_chars(
            line.data(), line.data() + (tab == std::string_view::npos ? line.size() : tab), n);
        if (tab == std::string_view::npos || ec != std::errc() || ptr != line.data() + tab ||
            n < 0 || n > kLastMessageNumber) {
            problems_.push_back(std::string(fileName) + ", line " + std::to_string(lineNumber) +
                                ": expected a message number 0 to " +
                                std::to_string(kLastMessageNumber) + ", a tab and the text");
            continue;
        }
        // On a duplicate try_emplace leaves the first text in place. The text starts after the
        // first tab, so further tabs belong to it.
        auto [it, inserted] =
            entries_.try_emplace(EntryNumber(languageId, n), std::string(line.substr(tab + 1)));
        if (!inserted) {
            problems_.push_back(std::string(fileName) + ", line " + std::to_string(lineNumber) +
                                ": message " + std::to_string(n) + " appears twice");
        }
    }
}

// The pointer stays valid when AddTable adds more entries, since an unordered_map does not move
// its elements on a rehash.
const std::string* MessageTable::Entry(int entryNumber) const {
    auto it = entries_.find(entryNumber);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view value) {
    // An empty placeholder is found at every position without moving pos on, so the loop below
    // would not end.
    if (placeholder.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = text.find(placeholder, pos);
        if (found == std::string_view::npos) break;
        out.append(text.substr(pos, found - pos));
        out.append(value);
        pos = found + placeholder.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string MessageTexts::LoadText(std::string_view defaultText, int languageId, int n,
                                   Pairs pairs) {
    // The language is remembered before the lookup, so it also counts for the next call when this
    // message is missing.
    if (languageId < 0) languageId = lastLanguageId_ < 0 ? LanguageGerman : lastLanguageId_;
    lastLanguageId_ = languageId;
    const std::string* entry = table_->Entry(MessageTable::EntryNumber(languageId, n));
    if (entry == nullptr) {
        if (defaultText.empty()) return "Missing resource string to id=" + std::to_string(n);
        return std::string(defaultText);
    }
    std::string text = *entry;
    // The order of the pairs matters: each one works on the text that the pairs before it
    // produced.
    for (const auto& [placeholder, value] : pairs)
        text = ReplacePlaceholder(text, placeholder, value);
    return text;
}

}  // namespace paramorph
