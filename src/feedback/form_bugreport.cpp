#include "feedback/form_bugreport.h"

#include "feedback/picture_dialog.h"
#include "feedback/report_mail.h"
#include "feedback/window_placement.h"
#include "panel/chinese_font.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>

namespace lanmo::feedback {
namespace {

QFont DialogFont() {
    QFont font = panel::ChineseFont();
    font.setPixelSize(12);
    return font;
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
      RzDialogButtonsBugreport(new QDialogButtonBox(this)), PanelPicture(new QWidget(this)),
      LabelPicture(new QLabel(PanelPicture)), ButtonRemovePicture(new QPushButton(PanelPicture)),
      LabelStatus(new QLabel(this)), LabelDetails(new QLabel(this)), settings_(std::move(settings)),
      choosePicture_(&RunPictureDialog) {
    setWindowTitle(QStringLiteral("问题或建议"));
    setFont(DialogFont());
    setFixedWidth(kClientWidth);

    Memo->setMinimumHeight(kMemoHeight);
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
    ButtonRemovePicture->setText(QStringLiteral("移除"));
    for (QPushButton* button : {ButtonOk, ButtonCancel, ButtonHelp, ButtonRemovePicture})
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    ButtonOk->setDefault(true);
    ButtonRemovePicture->setAutoDefault(false);
    RzDialogButtonsBugreport->setFixedHeight(kButtonBarHeight);
    RzDialogButtonsBugreport->setContentsMargins(8, 0, 8, 0);

    LabelPicture->setTextFormat(Qt::PlainText);
    auto* pictureRow = new QHBoxLayout(PanelPicture);
    pictureRow->setContentsMargins(8, 4, 8, 0);
    pictureRow->addWidget(LabelPicture, 1);
    pictureRow->addWidget(ButtonRemovePicture);
    PanelPicture->hide();

    for (QLabel* label : {LabelStatus, LabelDetails}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(8, 4, 8, 0);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->hide();
    }
    QFont small = LabelDetails->font();
    small.setPixelSize(11);
    LabelDetails->setFont(small);
    LabelDetails->setStyleSheet(QStringLiteral("color: #606060;"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Memo, 1);
    column->addWidget(PanelPicture);
    column->addWidget(LabelStatus);
    column->addWidget(LabelDetails);
    column->addWidget(RzDialogButtonsBugreport);
    FitHeight();

    // Only "取消" (and Esc, through QDialog) closes without sending; "提交"
    // closes only after the mail has gone out.
    connect(ButtonOk, &QPushButton::clicked, this,
            &TFormBugreport::RzDialogButtonsBugreportClickOk);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this,
            &TFormBugreport::RzDialogButtonsBugreportClickHelp);
    connect(ButtonRemovePicture, &QPushButton::clicked, this, &TFormBugreport::RemovePicture);
    KeepBesidePanel(this);
    Memo->setFocus();
}

TFormBugreport::~TFormBugreport() {
    *givenUp_ = true;
}

void TFormBugreport::RzDialogButtonsBugreportClickHelp() {
    const QString chosen = choosePicture_ ? choosePicture_(this) : QString();
    if (!chosen.isEmpty())
        SetPicture(chosen); // the last choice wins; a cancelled dialog keeps the earlier one
}

void TFormBugreport::RemovePicture() {
    SetPicture(QString());
}

void TFormBugreport::SetPicture(const QString& path) {
    pic_ = path;
    PanelPicture->setVisible(!path.isEmpty());
    if (!path.isEmpty()) {
        const QString name = QFileInfo(path).fileName();
        const int room = kClientWidth - 16 - ButtonRemovePicture->sizeHint().width() -
                         PanelPicture->layout()->spacing() -
                         LabelPicture->fontMetrics().horizontalAdvance(QStringLiteral("附图片："));
        LabelPicture->setText(QStringLiteral("附图片：") +
                              LabelPicture->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
        LabelPicture->setToolTip(path);
    }
    FitHeight();
}

void TFormBugreport::RzDialogButtonsBugreportClickOk() {
    if (sending_)
        return;
    if (!settings_) {
        SetStatus(QStringLiteral("问题报告尚未设置，无法发送。请在设置文件 %1 的 [report] "
                                 "一节中填写 server、account、password 和 recipient，"
                                 "然后重新打开本窗口。")
                      .arg(ReportSettingsFile()),
                  Tone::Error);
        return;
    }
    const ReportSettings settings = *settings_;
    const ReportMail mail =
        ComposeReport(settings, Memo->toPlainText(), pic_, QDateTime::currentDateTime());
    SetSending(true);
    SetStatus(QStringLiteral("正在发送…"), Tone::Progress);
    // The answer comes back as a queued call to the user-interface thread,
    // where it is dropped if the dialog has been closed and destroyed.
    QPointer<TFormBugreport> self(this);
    QThreadPool::globalInstance()->start([self, settings, mail, givenUp = givenUp_] {
        const std::optional<ReportFailure> failure = SendReportMail(settings, mail, givenUp.get());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, failure] {
                if (self)
                    self->SendFinished(failure);
            },
            Qt::QueuedConnection);
    });
}

void TFormBugreport::SendFinished(const std::optional<ReportFailure>& failure) {
    SetSending(false);
    if (!failure) {
        SetStatus(QString(), Tone::Progress);
        emit reportFinished(QString());
        accept();
        return;
    }
    const QString message = FailureMessage(*failure, *settings_, pic_);
    SetStatus(message, Tone::Error, failure->detail);
    emit reportFinished(message);
}

void TFormBugreport::SetStatus(const QString& text, Tone tone, const QString& details) {
    LabelStatus->setText(text);
    LabelStatus->setVisible(!text.isEmpty());
    LabelStatus->setStyleSheet(tone == Tone::Error ? QStringLiteral("color: #B00000;")
                                                   : QStringLiteral("color: #1F3F6F;"));
    LabelStatus->setToolTip(details);
    LabelDetails->setText(details.isEmpty() ? QString() : QStringLiteral("技术细节：") + details);
    LabelDetails->setVisible(!details.isEmpty());
    FitHeight();
}

int TFormBugreport::NeededHeight() const {
    QLayout* column = layout();
    column->invalidate();
    return column->hasHeightForWidth() ? column->totalHeightForWidth(kClientWidth)
                                       : column->totalSizeHint().height();
}

int TFormBugreport::RoomOnScreen() const {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr)
        return QWIDGETSIZE_MAX;
    int frame = frameGeometry().height() - geometry().height();
    // Not framed yet: a title bar and a border's worth.
    if (frame <= 0)
        frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8;
    return shownOn->availableGeometry().height() - frame;
}

void TFormBugreport::FitHeight() {
    // The report text has its designed room while the screen has it; on a
    // small screen (or a large scale) it gives way down to a few lines,
    // then the details fold into the status's tooltip, so that the buttons
    // stay on the screen.
    LabelDetails->setVisible(!LabelDetails->text().isEmpty());
    Memo->setMinimumHeight(kMemoHeight);
    int height = std::max(kClientHeight, NeededHeight());
    const int room = RoomOnScreen();
    if (height > room) {
        Memo->setFixedHeight(kMemoLeastHeight);
        if (NeededHeight() > room)
            LabelDetails->hide();
        height = std::max(room, NeededHeight());
        Memo->setMinimumHeight(kMemoLeastHeight);
        Memo->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    fittedFrame_ = frameGeometry().height() - geometry().height();
    setFixedHeight(height);
    layout()->activate();
}

void TFormBugreport::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The window manager's frame arrives after the first fit.
    if (frameGeometry().height() - geometry().height() != fittedFrame_)
        FitHeight();
}

void TFormBugreport::SetSending(bool sending) {
    sending_ = sending;
    ButtonOk->setEnabled(!sending);
    ButtonHelp->setEnabled(!sending);
    ButtonRemovePicture->setEnabled(!sending);
    Memo->setReadOnly(sending);
}

} // namespace lanmo::feedback
