// The desktop program: paramorph [--registry FILE] [source.dnl]
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <optional>
#include <string>

#include "app/Registry.h"
#include "model/UnitTable.h"
#include "ui/DesktopSession.h"
#include "ui/QtHost.h"
#include "ui/frmParamorph.h"

// Reads the command line, opens the registry and runs the event loop around one session. The
// registry moves from OpenRegistry into the session, which works through the host; once Start has
// succeeded, the session's window becomes the host's owner. A registry that cannot be opened, or a
// session that cannot start, ends the program with exit code 1 before the event loop is entered.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paramorph"));
    QApplication::setApplicationVersion(QStringLiteral(PARAMORPH_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts KORVEL 3 parameter files to KORVEL 4."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption registryOption(
        QStringList{QStringLiteral("registry")},
        QStringLiteral("Registry export file that describes the installed commissioning tools."),
        QStringLiteral("FILE"));
    parser.addOption(registryOption);
    parser.addPositionalArgument(QStringLiteral("source"),
                                 QStringLiteral("KORVEL 3 parameter file to open."),
                                 QStringLiteral("[source.dnl]"));
    // Help, version and unknown options end the process here, before the registry is opened.
    parser.process(app);

    paramorph::BuildUnitTable();

    std::optional<std::string> registryFile;
    if (parser.isSet(registryOption)) registryFile = parser.value(registryOption).toStdString();
    auto [registry, error] = paramorph::OpenRegistry(registryFile);
    if (!registry) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Paramorph"),
                        QString::fromStdString(error), QMessageBox::Ok);
        box.exec();
        return 1;
    }

    // Declared before the session that refers to it, so that it is destroyed after the session.
    paramorph::QtHost host;
    paramorph::DesktopSession session(host, std::move(registry));
    if (!session.Start()) return 1;  // no commissioning tool: message 51 was shown
    host.SetOwner(&session.Window());

    const QStringList sources = parser.positionalArguments();
    if (!sources.isEmpty()) {
        const QString source = QFileInfo(sources.front()).absoluteFilePath();
        // The zero timer fires only once exec() is running, so the file is opened from a live
        // event loop. With the window as context, the call is dropped if the window goes first.
        QTimer::singleShot(0, &session.Window(),
                           [&session, source] { session.Window().OpenSourceFile(source); });
    }
    return app.exec();
}
