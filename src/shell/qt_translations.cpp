#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace lanmo::shell {
namespace {

const QString kTranslatorName = QStringLiteral("QtOwnWords");

// Qt 6 asks for the words of its file icon provider ("Folder", "Drive",
// the file dialog's type column) under the provider's new class name; the
// 6.4 catalogues still hold them under the file dialog's.
class QtCatalogue : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        QString found = QTranslator::translate(context, source, disambiguation, n);
        if (found.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            found = QTranslator::translate("QFileDialog", source, disambiguation, n);
        return found;
    }
};

} // namespace

QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages,
                              const QString& folder) {
    for (QTranslator* earlier : app.findChildren<QTranslator*>(kTranslatorName)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    auto translator = std::make_unique<QtCatalogue>();
    bool loaded = false;
    QLocale chosen(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::C || locale.language() == QLocale::English ||
            locale.language() == QLocale::AnyLanguage)
            continue;
        // By file name: loading by QLocale would also try the locale's other
        // UI languages, which for most end in English. "qtbase_de_AT" falls
        // back to "qtbase_de".
        if ((loaded = translator->load(QStringLiteral("qtbase_") + locale.name(), folder))) {
            chosen = locale;
            break;
        }
    }
    if (!loaded)
        loaded = translator->load(QStringLiteral("qtbase_zh_CN"), folder);
    if (!loaded)
        return {};
    // Dates and sizes in Qt's dialogs in the same language as their words,
    // where they follow the default locale (the file dialog's list follows
    // the system's: see the picture dialog).
    QLocale::setDefault(chosen);
    translator->setObjectName(kTranslatorName);
    translator->setParent(&app);
    QCoreApplication::installTranslator(translator.get());
    return QFileInfo(translator.release()->filePath()).fileName();
}

QString InstallQtTranslations(QCoreApplication& app) {
    return InstallQtTranslations(app, QLocale::system().uiLanguages(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace lanmo::shell
