#include "panel/ime_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QToolButton>

#include <cmath>

namespace lanmo::panel {

QPoint MoveFormPosition(QSize screen) {
    return {static_cast<int>(std::nearbyint(screen.width() * 0.618)),
            static_cast<int>(std::nearbyint(screen.height() * 0.5))};
}

TIMEForm::TIMEForm(dictionary::Tables& tables, shell::LoadState& loadState, PackageSource package,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      tables_(tables), loadState_(loadState), package_(std::move(package)) {
    setObjectName(QStringLiteral("IMEForm"));
    // A click must never take the focus from the program being typed into.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);

    panelHead_ = new QWidget(this);
    panelHead_->setObjectName(QStringLiteral("PanelHead"));
    panelHead_->setGeometry(0, 0, kWidth, 22);

    buttonLogo_ = new QToolButton(panelHead_);
    buttonLogo_->setObjectName(QStringLiteral("ButtonLogo"));
    buttonLogo_->setGeometry(1, 1, 120, 20);
    buttonLogo_->setIcon(QIcon(QStringLiteral(":/icons/lanmo.svg")));
    buttonLogo_->setIconSize(QSize(16, 16));
    buttonLogo_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttonLogo_->setAutoRaise(true);
    buttonLogo_->setFocusPolicy(Qt::NoFocus);
    buttonLogo_->setStyleSheet(QStringLiteral("QToolButton { text-align: left; border: none; }"));
    buttonLogo_->setText(QStringLiteral("岚墨输入法2012"));
}

TIMEForm::~TIMEForm() = default;

void TIMEForm::FormCreate() {
    setWindowTitle(QStringLiteral("岚墨输入法"));
    MoveForm();
    if (loadState_ == shell::LoadState::NotLoaded)
        LoadDictionary(*this, tables_, loadState_, package_);
}

void TIMEForm::MoveForm() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(MoveFormPosition(screen->size()));
}

void TIMEForm::ShowForLoading() {
    show();
}

void TIMEForm::SetPanelEnabled(bool enabled) {
    setEnabled(enabled);
}

void TIMEForm::SetLogoCaption(const QString& caption) {
    buttonLogo_->setText(caption);
}

void TIMEForm::ProcessPendingMessages() {
    // Input is off while the panel is disabled; this only lets it repaint.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TIMEForm::FillCharacterLists() {}

} // namespace lanmo::panel
