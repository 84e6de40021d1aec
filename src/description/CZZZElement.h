#pragma once

#include <cstdint>
#include <string>

namespace paramorph {

// One parameter of an index file (.zzz): where its description record, its name, its index texts
// and its value texts lie. All positions are 1-based (stored offset + 1); 0 means the stored
// offset names no byte of any file.
class CZZZElement {
public:
    // Decimal text of the parameter number as stored (700, not 0700); made when asked for, so
    // that an index of thousands of parameters holds no texts.
    std::string key() const { return std::to_string(number_); }

    std::int32_t ptrParText() const { return ptrParText_; }
    void SetPtrParText(std::int32_t v) { ptrParText_ = v; }
    std::int32_t ptrPPP() const { return ptrPPP_; }
    void SetPtrPPP(std::int32_t v) { ptrPPP_ = v; }
    // Target drive types only.
    std::int32_t ptrFirstIndexText() const { return ptrFirstIndexText_; }
    void SetPtrFirstIndexText(std::int32_t v) { ptrFirstIndexText_ = v; }
    std::int32_t ptrFirstEnumText() const { return ptrFirstEnumText_; }
    void SetPtrFirstEnumText(std::int32_t v) { ptrFirstEnumText_ = v; }

    // The parameter number the key stands for.
    std::int32_t number() const { return number_; }
    void SetNumber(std::int32_t v) { number_ = v; }

private:
    std::int32_t number_ = 0;
    std::int32_t ptrParText_ = 0;
    std::int32_t ptrPPP_ = 0;
    std::int32_t ptrFirstIndexText_ = 0;
    std::int32_t ptrFirstEnumText_ = 0;
};

}  // namespace paramorph
