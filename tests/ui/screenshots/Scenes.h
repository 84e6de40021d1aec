#pragma once

// Scenes of the screenshot program: each scene starts a fresh desktop session over the
// installation, brings the window (and perhaps a dialog) into a state and returns the
// picture to save. Scenes register themselves, so a new file in this folder adds its own:
//
//   static paramorph::screenshots::SceneRegistrar scene("my-dialog", "what it shows",
//       [](paramorph::screenshots::SceneContext& context) { ...; return context.Grab(); });

#include <QImage>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace paramorph {
class CParameterKR4;
class TargetGridModel;
class frmParamorph;
class Workflow;
namespace uitest {
class Session;
}
}  // namespace paramorph

namespace paramorph::screenshots {

class SceneContext {
public:
    SceneContext(uitest::Session& session, std::string sourceFile);

    frmParamorph& Window() const;
    Workflow& workflow() const;
    uitest::Session& session() const { return session_; }

    // Workflow steps as the menu runs them; false when the step stopped.
    bool Open();
    bool Convert();
    // Makes the value cell of the record's row current and scrolls it into view.
    void SelectValueCell(const CParameterKR4& record);
    // Unfolds the first indexed parameter of the target grid; its head record, or nullptr.
    CParameterKR4* UnfoldFirstIndexed();

    // The window as it is drawn now; with a dialog, the dialog drawn centred over it.
    QImage Grab(QWidget* dialog = nullptr) const;

private:
    uitest::Session& session_;
    std::string sourceFile_;
};

using SceneFunction = std::function<QImage(SceneContext&)>;

struct Scene {
    std::string name;
    std::string description;
    SceneFunction run;
};

std::vector<Scene>& Scenes();

struct SceneRegistrar {
    SceneRegistrar(std::string name, std::string description, SceneFunction run);
};

}  // namespace paramorph::screenshots
