/*
 * Keeps at most one Qt translation catalogue installed and swaps it when the interface language
 * changes. The installed translator and its code live in function statics, so repeated calls for
 * the same language return early.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace paramorph {

QString QtLanguageCode(int uiLanguageId) {
    switch (uiLanguageId) {
        case 1033:
            return QStringLiteral("en");
        case 1034:
            return QStringLiteral("es");
        case 1036:
            return QStringLiteral("fr");
        case 1040:
            return QStringLiteral("it");
        // 1031 and unknown ids both end here, so the code is never empty.
        default:
            return QStringLiteral("de");  // German is the default interface language
    }
}

bool InstallQtTranslations(int uiLanguageId) {
    static std::unique_ptr<QTranslator> installed;
    static QString installedCode;
    const QString code = QtLanguageCode(uiLanguageId);
    if (installed && installedCode == code) return true;
    if (installed) {
        // The application holds just a pointer to the translator, so it is taken out before the
        // object is deleted.
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        installedCode.clear();
    }
    // The locale stays the user's: it decides how numbers are read.
    if (code == QStringLiteral("en")) return true;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // On failure nothing is installed and the statics stay empty, so the next call for this
    // language tries to load again.
    if (!translator->load(QStringLiteral("qtbase_") + code, folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    installedCode = code;
    return true;
}

}  // namespace paramorph
