#include "feedback/show_alert.h"

#include "feedback/form_alert.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <memory>
#include <optional>

namespace lanmo::feedback {
namespace {

constexpr int kLabelRightGap = 11;
constexpr int kBottomGap = 12;
constexpr int kIconSize = 32;

std::optional<QStyle::StandardPixmap> StandardIcon(AlertKind kind) {
    switch (kind) {
    case AlertKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case AlertKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case AlertKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case AlertKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    case AlertKind::None:
        break;
    }
    return std::nullopt;
}

QPixmap LoadIcon(AlertKind kind, const QString& iconFile) {
    if (!iconFile.isEmpty()) {
        QPixmap picture;
        if (!picture.load(iconFile))
            throw IconLoadError(iconFile);
        return picture;
    }
    if (const auto standard = StandardIcon(kind))
        return QApplication::style()->standardIcon(*standard).pixmap(kIconSize, kIconSize);
    return {};
}

} // namespace

IconLoadError::IconLoadError(const QString& path)
    : std::runtime_error(QStringLiteral("无法载入图标文件“%1”。").arg(path).toStdString()),
      path_(path) {}

void ShowAlert(const QString& message, AlertKind kind, const QString& caption,
               const QString& iconFile) {
    auto form = std::make_unique<TFormAlert>();
    QLabel* label = form->Label1;
    // The window has no frame of its own until the window manager maps it,
    // so its outer width is the client width here.
    label->setFixedWidth(form->frameGeometry().width() - label->x() - kLabelRightGap);
    // The trailing line feed leaves one empty line below the message.
    // A CR LF pair is one line break, as callers written for Windows mean it.
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label->setText(text + QLatin1Char('\n'));
    label->setFixedHeight(label->heightForWidth(label->width()));
    form->resize(form->width(), label->y() + label->height() + kBottomGap);
    form->setWindowTitle(caption);
    // Before Popup: a picture that cannot be loaded leaves nothing on screen.
    form->Icon->setPixmap(LoadIcon(kind, iconFile));
    form.release()->Popup(); // the notice deletes itself on closing
}

} // namespace lanmo::feedback
