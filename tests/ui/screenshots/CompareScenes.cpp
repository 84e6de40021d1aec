// Scene of the compare window.
#include <QApplication>
#include <QTableWidget>
#include <filesystem>

#include "Scenes.h"
#include "app/Workflow.h"
#include "ui/frmCompare.h"
#include "ui/frmParamorph.h"

namespace paramorph::screenshots {
namespace {

SceneRegistrar compare(
    "compare", "File > Compare with...: the opened conveyor against the second conveyor's file",
    [](SceneContext& context) {
        if (!context.Open()) return context.Grab();
        // The second file is looked up beside the opened one. When a step or the file is missing,
        // the scene falls back to the plain main window, so it still yields a picture.
        const std::filesystem::path other =
            std::filesystem::path(context.workflow().SourceFile()).parent_path() /
            "conveyor-line4.dnl";
        if (!std::filesystem::exists(other)) return context.Grab();
        std::unique_ptr<frmCompare> window =
            BuildCompareWindow(context.workflow(), other.string(), &context.Window());
        if (!window) return context.Grab();
        window->setModal(false);
        window->resize(760, 330);
        window->show();
        // Rows count from 0, so this selects the third one. The events are processed afterwards so
        // that the selection is painted before the grab.
        window->lvwCompare()->selectRow(2);
        QApplication::processEvents();
        return context.Grab(window.get());
    });

}  // namespace
}  // namespace paramorph::screenshots
