#include "feedback/form_bugreport.h"

#include "feedback/report_mail.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>

namespace lanmo::feedback {
namespace {

QFont DialogFont() {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    return font;
}

// Every picture format the toolkit can read, as the file dialog's filter.
QString PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1);;所有文件 (*)").arg(patterns.join(QLatin1Char(' ')));
}

QString RunPictureDialog(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("附图片"), QString(),
                                        PictureFilter());
}

const char kButtonStyle[] = "QPushButton { background: #F4F4F0; border: 1px solid #003C74;"
                            " border-radius: 3px; padding: 3px 14px; }"
                            "QPushButton:hover { background: #FFFFFF; border-color: #3C7FB1; }"
                            "QPushButton:default { border-width: 2px; }"
                            "QPushButton:disabled { color: #A0A0A0; border-color: #A0A0A0; }";

} // namespace

TFormBugreport::TFormBugreport(QWidget* parent) : TFormBugreport(LoadReportSettings(), parent) {}

TFormBugreport::TFormBugreport(std::optional<ReportSettings> settings, QWidget* parent)
    : QDialog(parent), Memo(new QPlainTextEdit(this)),
      RzDialogButtonsBugreport(new QDialogButtonBox(this)), LabelStatus(new QLabel(this)),
      settings_(std::move(settings)), choosePicture_(&RunPictureDialog) {
    setWindowTitle(QStringLiteral("问题或建议"));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    Memo->setGeometry(0, 0, kClientWidth, kClientHeight - kButtonBarHeight);
    QPalette memoColours = Memo->palette();
    memoColours.setColor(QPalette::Base, Qt::white);
    memoColours.setColor(QPalette::Text, Qt::black);
    Memo->setPalette(memoColours);

    ButtonOk =
        RzDialogButtonsBugreport->addButton(QStringLiteral("提交"), QDialogButtonBox::AcceptRole);
    ButtonCancel =
        RzDialogButtonsBugreport->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ButtonHelp =
        RzDialogButtonsBugreport->addButton(QStringLiteral("附图片"), QDialogButtonBox::HelpRole);
    for (QPushButton* button : {ButtonOk, ButtonCancel, ButtonHelp})
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    ButtonOk->setDefault(true);
    RzDialogButtonsBugreport->setGeometry(0, kClientHeight - kButtonBarHeight, kClientWidth - 8,
                                          kButtonBarHeight);

    LabelStatus->setGeometry(8, kClientHeight - kButtonBarHeight, 250, kButtonBarHeight);
    LabelStatus->setWordWrap(true);
    LabelStatus->setStyleSheet(QStringLiteral("color: #B00000;"));
    LabelStatus->setTextFormat(Qt::PlainText);

    // Only "取消" (and Esc, through QDialog) closes without sending; "提交"
    // closes only after the mail has gone out.
    connect(ButtonOk, &QPushButton::clicked, this,
            &TFormBugreport::RzDialogButtonsBugreportClickOk);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this,
            &TFormBugreport::RzDialogButtonsBugreportClickHelp);
    Memo->setFocus();
}

TFormBugreport::~TFormBugreport() {
    *givenUp_ = true;
}

void TFormBugreport::RzDialogButtonsBugreportClickHelp() {
    const QString chosen = choosePicture_ ? choosePicture_(this) : QString();
    if (!chosen.isEmpty())
        pic_ = chosen; // the last choice wins; a cancelled dialog keeps the earlier one
}

void TFormBugreport::RzDialogButtonsBugreportClickOk() {
    if (sending_)
        return;
    if (!settings_) {
        LabelStatus->setText(
            QStringLiteral("问题报告尚未设置：请在 %1 的 [report] 中填写 server、account、"
                           "password 和 recipient。")
                .arg(ReportSettingsFile()));
        return;
    }
    const ReportSettings settings = *settings_;
    const ReportMail mail =
        ComposeReport(settings, Memo->toPlainText(), pic_, QDateTime::currentDateTime());
    SetSending(true);
    LabelStatus->setText(QStringLiteral("正在发送…"));
    // The answer comes back as a queued call to the user-interface thread,
    // where it is dropped if the dialog has been closed and destroyed.
    QPointer<TFormBugreport> self(this);
    QThreadPool::globalInstance()->start([self, settings, mail, givenUp = givenUp_] {
        const QString error = SendReportMail(settings, mail, givenUp.get());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, error] {
                if (self)
                    self->SendFinished(error);
            },
            Qt::QueuedConnection);
    });
}

void TFormBugreport::SendFinished(const QString& error) {
    SetSending(false);
    LabelStatus->setText(error);
    emit reportFinished(error);
    if (error.isEmpty())
        accept();
}

void TFormBugreport::SetSending(bool sending) {
    sending_ = sending;
    ButtonOk->setEnabled(!sending);
    ButtonHelp->setEnabled(!sending);
    Memo->setReadOnly(sending);
}

} // namespace lanmo::feedback
