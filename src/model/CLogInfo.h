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

    // The source parameters the value was derived from. The list object is created empty
    // on the first read; later reads return the same object.
    const std::shared_ptr<KR3List>& ColKR3Objects() const;
    // Replaces the list object by the one given (shared, not copied). nullptr resets to
    // "not yet created".
    void SetColKR3Objects(std::shared_ptr<KR3List> list) { colKR3_ = std::move(list); }

    // Other target parameters the rule read; same behaviour as ColKR3Objects.
    const std::shared_ptr<KR4List>& ColKR4Objects() const;
    void SetColKR4Objects(std::shared_ptr<KR4List> list) { colKR4_ = std::move(list); }

    // Without creating the lists: nullptr when no list object exists yet.
    const KR3List* PeekColKR3Objects() const { return colKR3_.get(); }
    const KR4List* PeekColKR4Objects() const { return colKR4_.get(); }

    int ParType() const { return parType_; }
    void SetParType(int parType) { parType_ = parType; }

    const std::string& LogText() const { return logText_; }
    void SetLogText(std::string text) { logText_ = std::move(text); }

private:
    mutable std::shared_ptr<KR3List> colKR3_;
    mutable std::shared_ptr<KR4List> colKR4_;
    std::string logText_;
    int parType_ = ParTypeNotConverted;
};

}  // namespace paramorph
