#include "feedback/picture_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImageReader>
#include <QLocale>
#include <QTreeView>

namespace lanmo::feedback {
namespace {

constexpr int kDateColumn = 3;

// Qt's file list writes its dates in the system's locale, which on a
// desktop set to English or C is English; the program's language is the
// default locale.
class DatesInTheDefaultLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime changed = files->lastModified(mapToSource(index));
                return changed.isValid() ? QLocale().toString(changed, QLocale::ShortFormat)
                                         : QString();
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Every picture format the toolkit can read, as the file dialog's filter.
QString PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1);;所有文件 (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent) {
    auto dialog =
        std::make_unique<QFileDialog>(parent, QStringLiteral("附图片"), QString(), PictureFilter());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setProxyModel(new DatesInTheDefaultLocale(dialog.get()));
    // Qt sizes the columns for English samples; a size, type or date that
    // is longer would be cut. (A desktop's own dialog has no such view.)
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    return dialog;
}

QString RunPictureDialog(QWidget* parent) {
    const auto dialog = MakePictureDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

} // namespace lanmo::feedback
