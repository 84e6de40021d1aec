#pragma once

#include <QString>

namespace paramorph {

// Qt's own texts (file dialogs, standard buttons, key names such as "Strg+O") in the
// interface language: installs Qt's translation catalogue for the language of
// `uiLanguageId` (1031 German, 1033 English, 1034 Spanish, 1036 French, 1040 Italian) and
// removes the one installed before. English needs none. False when the catalogue of a
// language that needs one could not be loaded (Qt then speaks English).
bool InstallQtTranslations(int uiLanguageId);

// The language code of Qt's catalogues for an interface language ("de", "en", ...).
QString QtLanguageCode(int uiLanguageId);

}  // namespace paramorph
