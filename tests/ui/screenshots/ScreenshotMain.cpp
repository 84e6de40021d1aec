// Renders scenes of the desktop program to PNG files without a display:
//   QT_QPA_PLATFORM=offscreen paramorph-screenshots --screenshot OUTDIR
//       [--registry FILE --source FILE.dnl] [SCENE ...]
// Without --registry a small installation is built in a temporary folder. Without scene
// names every scene is rendered. Without --screenshot the scenes are listed.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Scenes.h"
#include "UiFixture.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "model/UnitTable.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"

namespace paramorph::screenshots {

// The list is a static inside the function, so it is built on first use. Registrars in other files
// run before main in no fixed order between files, and a namespace-scope vector might not exist
// yet when they add to it.
std::vector<Scene>& Scenes() {
    static std::vector<Scene> scenes;
    return scenes;
}

// The name selects the scene on the command line and is also the base name of its PNG, so two
// scenes with one name would write to the same file.
SceneRegistrar::SceneRegistrar(std::string name, std::string description, SceneFunction run) {
    Scenes().push_back({std::move(name), std::move(description), std::move(run)});
}

// The session is held by reference and has to outlive the context.
SceneContext::SceneContext(uitest::Session& session, std::string sourceFile)
    : session_(session), sourceFile_(std::move(sourceFile)) {}

frmParamorph& SceneContext::Window() const { return session_.desktop->Window(); }
Workflow& SceneContext::workflow() const { return session_.desktop->workflow(); }

bool SceneContext::Open() {
    // The file name is queued before the click handler is called, so the answer is there when the
    // handler runs. Success is read from the workflow's state afterwards.
    session_.host.openAnswers.push_back(sourceFile_);
    Window().mnuOpen_Click();
    return workflow().SourceLoaded();
}

bool SceneContext::Convert() {
    Window().mnuConvertKR3_Click();
    return workflow().TargetShown();
}

void SceneContext::SelectValueCell(const CParameterKR4& record) {
    TargetGridModel* model = Window().TargetModel();
    const int row = model->RowOf(&record);
    // A record without a row in the grid leaves the current cell as it was.
    if (row < 0) return;
    const QModelIndex index = model->index(row, TargetGridModel::ColumnValue);
    Window().TDBGridKR4()->setCurrentIndex(index);
    Window().TDBGridKR4()->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

CParameterKR4* SceneContext::UnfoldFirstIndexed() {
    TargetGridModel* model = Window().TargetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->IsHeadRow(row) || model->Record(row)->indexCount() < 2) continue;
        // The head is fetched before the signal is emitted, since unfolding changes the rows of
        // the model. Emitting clicked on the fold sign runs the same slots as a mouse click there.
        CParameterKR4* head = model->Record(row);
        const QModelIndex sign = model->index(row, TargetGridModel::ColumnFoldSign);
        Window().TDBGridKR4()->scrollTo(sign, QAbstractItemView::PositionAtTop);
        emit Window().TDBGridKR4()->clicked(sign);
        return head;
    }
    return nullptr;
}

// Pending events are handled first so that layout and repaint requests are reflected in the
// picture. A dialog is a window of its own and is not part of the main window's grab, so it is
// drawn separately on top.
QImage SceneContext::Grab(QWidget* dialog) const {
    QApplication::processEvents();
    QImage image = Window().grab().toImage();
    if (dialog) {
        // Without a window manager the dialog has no title bar: draw a plain one with its
        // caption above it.
        const QImage body = dialog->grab().toImage();
        const int titleHeight = dialog->fontMetrics().height() + 8;
        const QSize size(body.width(), body.height() + titleHeight);
        QPainter painter(&image);
        // Centres title bar and body as one block. With a font height of 16 the title is 24 high,
        // so a 400 x 200 dialog takes 400 x 224 and starts at (440, 288) in a 1280 x 800 window.
        const QPoint at((image.width() - size.width()) / 2, (image.height() - size.height()) / 2);
        // The shadow has to be drawn first; title and body then cover all of it but a 5-pixel
        // strip at the right and bottom.
        painter.fillRect(QRect(at + QPoint(5, 5), size), QColor(0, 0, 0, 70));  // a soft shadow
        const QRect title(at, QSize(size.width(), titleHeight));
        painter.fillRect(title, QColor(52, 84, 128));
        painter.setPen(Qt::white);
        painter.setFont(dialog->font());
        painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         dialog->windowTitle());
        painter.drawImage(at + QPoint(0, titleHeight), body);
        painter.setPen(QColor(60, 60, 60));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, so the size is reduced by one to keep it on the dialog's edge.
        painter.drawRect(QRect(at, size).adjusted(0, 0, -1, -1));
    }
    return image;
}

}  // namespace paramorph::screenshots

int main(int argc, char* argv[]) {
    using namespace paramorph;
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    std::optional<QString> outDir;
    std::optional<std::string> registryFile;
    std::optional<std::string> sourceFile;
    QStringList wanted;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option given last has no value, so it misses its own branch and ends in the one for
        // unknown options. Otherwise ++i consumes the value, which keeps it from being read as a
        // scene name.
        const bool hasValue = i + 1 < args.size();
        if (arg == QStringLiteral("--screenshot") && hasValue) {
            outDir = args[++i];
        } else if (arg == QStringLiteral("--registry") && hasValue) {
            registryFile = args[++i].toStdString();
        } else if (arg == QStringLiteral("--source") && hasValue) {
            sourceFile = args[++i].toStdString();
        } else if (arg.startsWith(QStringLiteral("--"))) {
            std::fprintf(stderr, "unknown option or missing value: %s\n", qPrintable(arg));
            return 2;
        } else {
            wanted << arg;
        }
    }
    if (!outDir) {
        for (const screenshots::Scene& scene : screenshots::Scenes())
            std::printf("%-24s %s\n", scene.name.c_str(), scene.description.c_str());
        return 0;
    }
    // Both or neither: the built-in installation supplies its own source file, while a given
    // registry needs one named.
    if (registryFile.has_value() != sourceFile.has_value()) {
        std::fprintf(stderr, "--registry and --source go together\n");
        return 2;
    }
    BuildUnitTable();
    QDir().mkpath(*outDir);

    // Declared outside the loop so that the temporary installation lasts until the last scene is
    // done.
    std::unique_ptr<uitest::Installation> fixture;
    if (!registryFile) {
        fixture = std::make_unique<uitest::Installation>();
        sourceFile = fixture->SourceFile().string();
    }
    int failures = 0;
    int rendered = 0;
    for (const screenshots::Scene& scene : screenshots::Scenes()) {
        // With no names given, all scenes run. A name that matches nothing is passed over without
        // a message as long as another one produces a picture.
        if (!wanted.isEmpty() && !wanted.contains(QString::fromStdString(scene.name))) continue;
        // A new registry is opened for each scene and moved into its session, so nothing a scene
        // changes in memory carries over to the next.
        std::unique_ptr<Registry> registry;
        if (fixture) {
            registry = fixture->OpenRegistry();
        } else {
            RegistryResult<RegFileRegistry> read = RegFileRegistry::Load(*registryFile);
            registry = std::move(read.registry);
            if (!registry) {
                std::fprintf(stderr, "%s\n", read.error.c_str());
                return 1;
            }
        }
        uitest::Session session(std::move(registry));
        // A failed start ends the whole run with status 1, whereas a picture that cannot be saved
        // is counted and the next scene still runs.
        if (!session.desktop->Start()) {
            std::fprintf(stderr, "%s: the program found no commissioning tool\n",
                         scene.name.c_str());
            return 1;
        }
        session.desktop->Window().resize(1280, 800);
        QApplication::processEvents();
        screenshots::SceneContext context(session, *sourceFile);
        const QImage image = scene.run(context);
        const QString path =
            QDir(*outDir).filePath(QString::fromStdString(scene.name) + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "%s: no picture written\n", scene.name.c_str());
            ++failures;
            continue;
        }
        // Messages raised during the scene go to stderr and do not count as failures. Standard
        // output carries the paths of the saved pictures.
        for (const auto& shown : session.host.messages)
            std::fprintf(stderr, "%s: message %d: %s\n", scene.name.c_str(), shown.number,
                         shown.text.c_str());
        std::printf("%s\n", qPrintable(path));
        ++rendered;
    }
    // Status 2 covers a run that had nothing to render. A scene that was tried and failed gives 1
    // instead, even if no picture was saved.
    if (rendered == 0 && failures == 0) {
        std::fprintf(stderr, "no scene matched\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
