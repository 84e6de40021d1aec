/*
 * Lays parsed parameters out as the bytes of an index, a description, a defaults file and five
 * language text files. For each parameter the builder checks the values, derives text slot counts
 * and flag words, and then appends texts, description record, index record and default lines in
 * that order. The index record ties the files together by byte offsets, which are taken from the
 * current buffer sizes just before the data is appended. The first fault stops the run and leaves
 * the image partly filled, so callers must use it only on success.
 */
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "DescriptionSource.h"
#include "description/CodePage1252.h"

namespace paramorph::descgen {
namespace {

constexpr std::size_t kFieldSize = 32;
constexpr std::size_t kParRecordSize = 26;
// Bounds the slots that one enumeration can take, since a slot is written for every value up to
// the upper limit.
constexpr int kMaxValueTexts = 10000;

void PutU16(std::string& out, std::uint16_t value) {
    // Low byte first, whatever the byte order of the host: 0x1234 becomes the bytes 34 12.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutI32(std::string& out, std::int32_t value) {
    // The conversion to unsigned keeps the two's complement bits, so -1 is written as FF FF FF FF.
    PutU32(out, static_cast<std::uint32_t>(value));
}

// Number of the highest set bit among bits 0..30, -1 when none (as the loader counts).
int HighestBit(std::int32_t value) {
    // Starting at 30 leaves the sign bit out. The value 5 (binary 101) gives 2, and 0 gives -1.
    for (int bit = 30; bit >= 0; --bit) {
        if ((value >> bit) & 1) return bit;
    }
    return -1;
}

// Holds references to the caller's source, image and error, so these must outlive it. It is made
// for a single Run.
class Builder {
public:
    Builder(const DescriptionSource& source, DescriptionImage& image, SourceError& error)
        : source_(source), image_(image), error_(error) {}

    bool Run() {
        // Offsets are derived from buffer sizes, so leftovers from an earlier image would shift
        // every one of them.
        image_ = DescriptionImage{};
        if (source_.prefix.empty() || source_.version.empty()) {
            return Fail(0, "the source needs a prefix and a version");
        }
        std::set<int> numbers;
        for (const ParameterSource& p : source_.parameters) {
            // The parser refuses duplicates too, but a source built in code reaches this point
            // without passing through it.
            if (!numbers.insert(p.number).second) {
                return Fail(p.line,
                            "parameter " + std::to_string(p.number) + " is described twice");
            }
            if (!Parameter(p)) return false;
        }
        return true;
    }

private:
    bool Fail(int line, std::string text) {
        error_.line = line;
        error_.text = std::move(text);
        return false;
    }

    // Appends one 34-byte slot per language: the text padded with spaces to 32 bytes, then CR LF
    // so that the text files stay readable in an editor.
    bool Slot(const Texts* texts, int line, std::string_view what) {
        for (std::size_t language = 0; language < kLanguageCount; ++language) {
            std::string bytes;
            // A null pointer stands for a slot without text. It is still written, as 32 spaces, so
            // that the slots after it keep their positions.
            if (texts != nullptr) {
                if (!Utf8ToCp1252((*texts)[language], bytes)) {
                    return Fail(line, std::string(what) + ": \"" + (*texts)[language] +
                                          "\" holds a character that Windows-1252 cannot write");
                }
                // The length is measured after conversion to one byte per character, so an umlaut
                // counts once although it takes two bytes in UTF-8.
                if (bytes.size() > kFieldSize) {
                    return Fail(line, std::string(what) + ": \"" + (*texts)[language] +
                                          "\" is longer than 32 characters");
                }
            }
            bytes.resize(kFieldSize, ' ');
            bytes += "\r\n";
            // A fault in a later language returns after earlier ones have grown, which leaves the
            // five files uneven. This is harmless only because the whole build then fails.
            image_.texts[language] += bytes;
        }
        return true;
    }

    // All five text files grow by one 34-byte slot at a time, so the size of the first gives the
    // next offset for every language. After two slots it is 68.
    std::int32_t TextOffset() const { return static_cast<std::int32_t>(image_.texts[0].size()); }

    // Appends one fixed-width line: 12 characters of head, 16 of value and CR LF, 30 bytes for a
    // three-digit index. Parameter 7, index 2 starts with "0007 002" and four spaces.
    bool DefaultLine(const ParameterSource& p, int index, const std::string& text) {
        std::string bytes;
        if (!Utf8ToCp1252(text, bytes) || bytes.size() > 16) {
            return Fail(p.line, "parameter " + std::to_string(p.number) + ": the default \"" +
                                    text + "\" must be at most 16 characters of Windows-1252");
        }
        char head[16];
        std::snprintf(head, sizeof head, "%04d %03d    ", p.number, index);
        image_.defaults += head;
        bytes.resize(16, ' ');
        image_.defaults += bytes;
        image_.defaults += "\r\n";
        return true;
    }

    // Fills either `integer` or `real`, depending on the type code, and leaves the other
    // untouched. DescriptionRecord makes the same choice by type when it reads them back.
    bool Limit(const ParameterSource& p, const std::optional<double>& limit, double fallback,
               std::int32_t& integer, float& real) {
        const double value = limit.value_or(fallback);
        if (p.typeCode == kTypeFloat) {
            // Tested before the cast, because converting a double beyond the float range is
            // undefined behaviour.
            if (std::fabs(value) > std::numeric_limits<float>::max()) {
                return Fail(p.line, "parameter " + std::to_string(p.number) +
                                        ": a limit lies outside the range of a 32-bit float");
            }
            real = static_cast<float>(value);
            return true;
        }
        // The comparison with floor also refuses NaN, which is unequal to itself, and the two
        // bounds refuse the infinities. The cast below is thus always in range.
        if (value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0) {
            return Fail(p.line, "parameter " + std::to_string(p.number) +
                                    ": the limits of a parameter that is not of type float must be "
                                    "whole 32-bit numbers");
        }
        integer = static_cast<std::int32_t>(value);
        return true;
    }

    // What one parameter takes in the files: its limits, its value and index text slots and the
    // two words of its description record.
    struct Layout {
        std::int32_t lowerInteger = 0;
        std::int32_t upperInteger = 0;
        float lowerFloat = 0;
        float upperFloat = 0;
        // True for value texts and bit texts alike. SetWords turns it into a flag in one of the
        // two words.
        bool valueTexts = false;
        int valueSlots = 0;
        // One more than the highest index that has a text, as derived from the entries.
        int indexTexts = 0;
        // The count that is really written. It equals indexTexts unless the source overrides it.
        int indexTextCount = 0;
        std::uint16_t attrWord = 0;
        std::uint16_t linkWord = 0;
    };
    // Where its texts start in the language text files.
    struct TextPointers {
        // Byte offsets that hold for each of the five files. The two below stay 0 when the
        // parameter has no such texts.
        std::int32_t parText = 0;
        std::int32_t firstIndexText = 0;
        std::int32_t firstEnumText = 0;
    };

    // The order is fixed: slot counts must be known before the words and texts are written, and
    // the index record needs the offsets that the two steps before it return.
    bool Parameter(const ParameterSource& p) {
        const std::string name = "parameter " + std::to_string(p.number);
        Layout layout;
        TextPointers texts;
        if (!CheckRanges(p, name) || !ValueTextLimits(p, name, layout) ||
            !IndexTextCount(p, name, layout)) {
            return false;
        }
        SetWords(p, layout);
        if (!LanguageTexts(p, layout, texts)) return false;
        const std::int32_t ptrPPP = DescriptionRecord(p, layout);
        IndexRecord(p, ptrPPP, texts);
        return DefaultLines(p);
    }

    bool CheckRanges(const ParameterSource& p, const std::string& name) {
        if (p.number < 0 || p.number > 9999)
            return Fail(p.line, name + ": numbers go from 0 to 9999");
        if (p.typeCode < 0 || p.typeCode > 255)
            return Fail(p.line, name + ": type code out of range");
        // The value goes into the top three bits of the link word, which hold 0 to 7.
        if (p.decimals < 0 || p.decimals > 7)
            return Fail(p.line, name + ": decimals go from 0 to 7");
        if (p.quantity < -128 || p.quantity > 255 || p.conversion < -128 || p.conversion > 255) {
            return Fail(p.line, name + ": unit codes go from -128 to 255");
        }
        if (!p.valueTexts.empty() && p.typeCode != kTypeEnumeration) {
            return Fail(p.line, name + ": value texts need the type enum");
        }
        if (!p.bitTexts.empty() && p.typeCode != kTypeBits) {
            return Fail(p.line, name + ": bit texts need the type bits");
        }
        for (std::size_t i = 0; i < p.indices.size(); ++i) {
            // LanguageTexts looks entries up by position, so position and index number must agree.
            if (p.indices[i].index != static_cast<int>(i)) {
                return Fail(p.line, name + ": the indices go 0, 1, 2 ... without gaps");
            }
        }
        return true;
    }

    // Value texts and the limits they imply.
    bool ValueTextLimits(const ParameterSource& p, const std::string& name, Layout& layout) {
        layout.valueTexts = !p.valueTexts.empty() || !p.bitTexts.empty();
        double fallbackUpper = 0;
        // The map is sorted by key, so its last entry is the highest value that has a text.
        if (!p.valueTexts.empty()) fallbackUpper = p.valueTexts.rbegin()->first;
        if (!p.bitTexts.empty()) {
            // Sets all bits up to the highest one with a text: if that is bit 3, the limit becomes
            // 2^4 - 1 = 15.
            fallbackUpper = std::ldexp(1.0, p.bitTexts.rbegin()->first + 1) - 1;
        }
        if (!Limit(p, p.lowerLimit, 0, layout.lowerInteger, layout.lowerFloat) ||
            !Limit(p, p.upperLimit, fallbackUpper, layout.upperInteger, layout.upperFloat)) {
            return false;
        }
        if (!p.valueTexts.empty()) {
            if (layout.upperInteger < p.valueTexts.rbegin()->first) {
                return Fail(p.line, name + ": the text of value " +
                                        std::to_string(p.valueTexts.rbegin()->first) +
                                        " lies above the upper limit");
            }
            if (layout.upperInteger >= kMaxValueTexts) {
                return Fail(p.line, name + ": an enumeration with texts ends at 9999");
            }
            // Slots are addressed by value from 0, so values without a text need one as well. An
            // upper limit of 3 gives 4 slots, even if just 0 and 3 have texts.
            layout.valueSlots = layout.upperInteger + 1;
        }
        if (!p.bitTexts.empty()) {
            const int highest = HighestBit(layout.upperInteger);
            if (highest < p.bitTexts.rbegin()->first) {
                return Fail(p.line, name + ": the text of bit " +
                                        std::to_string(p.bitTexts.rbegin()->first) +
                                        " lies above the highest bit of the upper limit");
            }
            // Two slots for each bit from 0 to the highest: an upper limit of 15 has highest bit 3
            // and gives 8 slots.
            layout.valueSlots = 2 * highest + 2;
        }
        return true;
    }

    bool IndexTextCount(const ParameterSource& p, const std::string& name, Layout& layout) {
        for (const IndexSource& entry : p.indices) {
            // The last entry with a text wins. Texts on indices 0 and 2 give a count of 3, and
            // index 1 gets a blank slot.
            if (entry.text) layout.indexTexts = entry.index + 1;
        }
        layout.indexTextCount = p.indexTextCount.value_or(layout.indexTexts);
        if (layout.indexTextCount > 999) return Fail(p.line, name + ": at most 999 index texts");
        return true;
    }

    // The attribute and link words as the flags say, unless the source gives them.
    static void SetWords(const ParameterSource& p, Layout& layout) {
        // The type code was checked to lie in 0 to 255, so it fills the low byte and cannot touch
        // the flags above it.
        std::uint16_t attrWord = static_cast<std::uint16_t>(p.typeCode);
        if (p.readOnly) attrWord |= 1u << 9;
        // Bit 10 speaks of index texts when the parameter is indexed and of value texts when it is
        // not. Value texts of an indexed parameter are flagged in the link word instead, by bit 1.
        if (p.indexed() ? layout.indexTexts > 0 : layout.valueTexts) attrWord |= 1u << 10;
        if (p.indexed()) attrWord |= 1u << 14;
        // Three decimals give 3 << 13 = 0x6000.
        std::uint16_t linkWord = static_cast<std::uint16_t>(p.decimals << 13);
        if (p.indexed() && layout.valueTexts) linkWord |= 1u << 1;
        if (p.binectorIn) linkWord |= 1u << 3;
        if (p.connectorIn) linkWord |= 1u << 4;
        if (p.binectorOut) linkWord |= 1u << 10;
        if (p.connectorOut) linkWord |= 1u << 11;
        // A word from the source replaces the derived one entirely. The two are not combined, so
        // the type code and flags in it must be given as well.
        layout.attrWord = p.attrWord.value_or(attrWord);
        layout.linkWord = p.linkWord.value_or(linkWord);
    }

    // Language texts: the name, the index texts, the value texts.
    bool LanguageTexts(const ParameterSource& p, const Layout& layout, TextPointers& pointers) {
        // Each pointer is taken before its first slot is appended, so that it names the start of
        // the block and not its end.
        pointers.parText = TextOffset();
        if (!Slot(&p.name, p.line, "name")) return false;
        // An overriding count of 0 or less writes no index slots and leaves the pointer at 0, even
        // if entries carry texts.
        if (layout.indexTextCount > 0) {
            pointers.firstIndexText = TextOffset();
            for (int i = 0; i < layout.indexTextCount; ++i) {
                const Texts* text = nullptr;
                // An overriding count may exceed the number of entries; the surplus slots are
                // written blank.
                if (i < static_cast<int>(p.indices.size()) && p.indices[i].text)
                    text = &*p.indices[i].text;
                if (!Slot(text, p.line, "index text")) return false;
            }
        }
        if (layout.valueSlots > 0) {
            pointers.firstEnumText = TextOffset();
            for (int slot = 0; slot < layout.valueSlots; ++slot) {
                if (!Slot(ValueText(p, slot), p.line, "value text")) return false;
            }
        }
        return true;
    }

    // The text of one value slot: a value text, or for bit fields state 0 and 1 of each bit.
    static const Texts* ValueText(const ParameterSource& p, int slot) {
        if (!p.valueTexts.empty()) {
            const auto it = p.valueTexts.find(slot);
            return it != p.valueTexts.end() ? &it->second : nullptr;
        }
        // Even slots hold state 0 and odd slots state 1: slot 5 is bit 2, state 1.
        const auto it = p.bitTexts.find(slot / 2);
        if (it == p.bitTexts.end()) return nullptr;
        const auto& state = slot % 2 == 0 ? it->second.state0 : it->second.state1;
        return state ? &*state : nullptr;
    }

    // Appends the description record; returns where it starts.
    std::int32_t DescriptionRecord(const ParameterSource& p, const Layout& layout) {
        // Taken before anything is appended. Records have a fixed size, so the second parameter
        // starts at 26.
        const auto ptrPPP = static_cast<std::int32_t>(image_.description.size());
        std::string& ppp = image_.description;
        // The field order and widths make up the record: 2+2+2+4+1+1+4+4+4+2 = 26 bytes. A change
        // here must keep that sum in step with kParRecordSize, because the assertion below checks
        // the constant and not the bytes written.
        PutU16(ppp, static_cast<std::uint16_t>(p.number));
        PutU16(ppp, layout.attrWord);
        PutU16(ppp, static_cast<std::uint16_t>(static_cast<std::int16_t>(layout.indexTextCount)));
        PutU32(ppp, 0);
        // The signed and the byte notation meet here: -1 and 255 are both stored as FF.
        ppp.push_back(static_cast<char>(static_cast<std::uint8_t>(p.quantity)));
        ppp.push_back(static_cast<char>(static_cast<std::uint8_t>(p.conversion)));
        PutU32(ppp, 0);
        if (p.typeCode == kTypeFloat) {
            // The float's bit pattern is stored, not its rounded value: 1.0 is 0x3F800000 and is
            // written as 00 00 80 3F.
            PutU32(ppp, std::bit_cast<std::uint32_t>(layout.lowerFloat));
            PutU32(ppp, std::bit_cast<std::uint32_t>(layout.upperFloat));
        } else {
            PutI32(ppp, layout.lowerInteger);
            PutI32(ppp, layout.upperInteger);
        }
        PutU16(ppp, layout.linkWord);
        static_assert(kParRecordSize == 26);
        return ptrPPP;
    }

    void IndexRecord(const ParameterSource& p, std::int32_t ptrPPP, const TextPointers& texts) {
        std::string& zzz = image_.index;
        // One record takes 18 bytes: the number in two, then four offsets of four bytes each.
        PutU16(zzz, static_cast<std::uint16_t>(p.number));
        PutI32(zzz, ptrPPP);
        PutI32(zzz, texts.parText);
        PutI32(zzz, texts.firstIndexText);
        PutI32(zzz, texts.firstEnumText);
    }

    bool DefaultLines(const ParameterSource& p) {
        if (!p.indexed()) return DefaultLine(p, 0, p.defaultText);
        for (const IndexSource& entry : p.indices) {
            if (!DefaultLine(p, entry.index, entry.defaultText)) return false;
        }
        return true;
    }

    const DescriptionSource& source_;
    DescriptionImage& image_;
    SourceError& error_;
};

}  // namespace

bool BuildDescriptionImage(const DescriptionSource& source, DescriptionImage& image,
                           SourceError& error) {
    return Builder(source, image, error).Run();
}

}  // namespace paramorph::descgen
