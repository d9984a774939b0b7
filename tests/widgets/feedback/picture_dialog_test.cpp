// Qt's own file dialog, as the problem report opens it to attach a picture,
// on a desktop whose locale is C.
#include "feedback/picture_dialog.h"
#include "shell/qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace lanmo::feedback {
namespace {

// Every word and date of the list in Chinese, and no column narrower than
// what it shows.
TEST(PictureDialog, ListsInTheProgramsLanguageWithNoColumnCut) {
    ASSERT_EQ(shell::InstallQtTranslations(*qApp, {QStringLiteral("C")},
                                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
              QStringLiteral("qtbase_zh_CN.qm"));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("截图")));
    QImage shot(8, 6, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    ASSERT_TRUE(shot.save(folder.filePath(QStringLiteral("shot.png"))));

    const auto dialog = MakePictureDialog(nullptr);
    dialog->setDirectory(folder.path());
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    const auto cell = [&](int row, int column) {
        return model->index(row, column, view->rootIndex()).data().toString();
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return model->rowCount(view->rootIndex()) == 2 && !cell(0, 2).isEmpty() &&
                   !cell(1, 3).isEmpty();
        },
        10000));

    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int row = 0; row < 2; ++row) {
        const QString name = cell(row, 0);
        SCOPED_TRACE(name.toStdString());
        const QString type = cell(row, 2);
        const QString date = cell(row, 3);
        if (name == QStringLiteral("截图")) {
            EXPECT_EQ(type.toStdString(), "文件夹");
        }
        EXPECT_FALSE(date.contains(latin)) << date.toStdString();
        const QDateTime changed = QFileInfo(QDir(folder.path()).filePath(name)).lastModified();
        EXPECT_EQ(date.toStdString(),
                  QLocale().toString(changed, QLocale::ShortFormat).toStdString());
    }
    QCoreApplication::processEvents();
    const QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    for (int column = 1; column < header->count(); ++column) {
        for (int row = 0; row < 2; ++row) {
            const QString text = cell(row, column);
            EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(text))
                << column << " " << text.toStdString();
        }
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace lanmo::feedback

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
