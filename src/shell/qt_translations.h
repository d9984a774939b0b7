#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace lanmo::shell {

// Qt's own words (dialog buttons, the file dialog) in the user's language:
// the first of `uiLanguages` (as QLocale::uiLanguages gives them) for which
// `folder` holds a qtbase catalogue, else simplified Chinese, the language of
// every caption of the program. English counts as having no catalogue: it is
// the language Qt is written in, not one a Chinese program should fall to.
// Makes that language the default locale too. Replaces a catalogue
// installed by an earlier call. Returns the catalogue's
// file name, empty when not even the Chinese one is there.
QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages,
                              const QString& folder);

// The same for the system's languages and Qt's own translations folder.
QString InstallQtTranslations(QCoreApplication& app);

} // namespace lanmo::shell
