#pragma once

#include <QString>
#include <functional>
#include <string>

#include "model/ParameterSet.h"

namespace paramorph {

class SourceGridModel;
class TargetGridModel;

// Marks in both grids where the target value `record` comes from (the source values and the
// other target values its rule read) and returns the text for the status bar:
// "P1120.0 ← P3.0, P1121.0 (converted) – <reason it needs attention>". `text` gives
// interface message n.
QString TraceTarget(const CParameterKR4& record, SourceGridModel& sourceModel,
                    TargetGridModel& targetModel, const std::function<std::string(int)>& text);

// Marks the source value `source` and the target values it feeds (none where `shownTarget` is
// null) and returns "P3.0 → P1120.0, P1121.0".
QString TraceSource(const CParameterKR3& source, const ColKR4Set* shownTarget,
                    SourceGridModel& sourceModel, TargetGridModel& targetModel);

}  // namespace paramorph
