#pragma once

// The main function of the window benchmarks: an offscreen Qt application (unless
// QT_QPA_PLATFORM names another platform), the unit table, then the registered benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "model/UnitTable.h"

namespace paramorph::bench {

inline int RunUiBenchmarks(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BuildUnitTable();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace paramorph::bench
