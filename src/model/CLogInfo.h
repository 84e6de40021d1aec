#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace paramorph {

class CParameterKR3;
class CParameterKR4;

// Conversion status codes (ParType of CLogInfo).
inline constexpr int ParTypeNotConverted = 0;
inline constexpr int ParTypeConverted = 1;
inline constexpr int ParTypeCopied = 2;
inline constexpr int ParTypeUserInput = 3;
inline constexpr int ParTypeDefault = 4;
inline constexpr int ParTypeReadOnly = 5;

// Lists of references; after index propagation several records may share one list object.
using KR3List = std::vector<CParameterKR3*>;
using KR4List = std::vector<CParameterKR4*>;

// How the value of a target record came about. Owned by its CParameterKR4.
class CLogInfo {
public:
    CLogInfo() = default;  // ParType 0, no lists yet
    CLogInfo(const CLogInfo& other) : parType_(other.parType_) {
        if (other.extra_) extra_ = std::make_unique<Extra>(*other.extra_);
    }
    CLogInfo& operator=(const CLogInfo& other) {
        if (this != &other) {
            extra_ = other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr;
            parType_ = other.parType_;
        }
        return *this;
    }
    CLogInfo(CLogInfo&&) noexcept = default;
    CLogInfo& operator=(CLogInfo&&) noexcept = default;
    ~CLogInfo() = default;

    // The source parameters the value was derived from. The list object is created empty
    // on the first read; later reads return the same object.
    const std::shared_ptr<KR3List>& ColKR3Objects() const;
    // Replaces the list object by the one given (shared, not copied). nullptr resets to
    // "not yet created".
    void SetColKR3Objects(std::shared_ptr<KR3List> list);

    // Other target parameters the rule read; same behaviour as ColKR3Objects.
    const std::shared_ptr<KR4List>& ColKR4Objects() const;
    void SetColKR4Objects(std::shared_ptr<KR4List> list);

    // Without creating the lists: nullptr when no list object exists yet.
    const KR3List* PeekColKR3Objects() const { return extra_ ? extra_->colKR3.get() : nullptr; }
    const KR4List* PeekColKR4Objects() const { return extra_ ? extra_->colKR4.get() : nullptr; }

    int ParType() const { return parType_; }
    void SetParType(int parType) { parType_ = parType; }

    const std::string& LogText() const;
    void SetLogText(std::string text);

private:
    // Most records of a large set are never converted by a rule: they carry one pointer, and
    // the lists and the note exist only for the records that have them.
    struct Extra {
        std::shared_ptr<KR3List> colKR3;
        std::shared_ptr<KR4List> colKR4;
        std::string logText;
    };
    Extra& TheExtra() const {
        if (!extra_) extra_ = std::make_unique<Extra>();
        return *extra_;
    }

    mutable std::unique_ptr<Extra> extra_;
    int parType_ = ParTypeNotConverted;
};

}  // namespace paramorph
