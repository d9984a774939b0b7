#include "feedback/form_alert.h"

#include "feedback/alert_placement.h"
#include "feedback/window_placement.h"
#include "panel/chinese_font.h"
#include "panel/panel_window_policy.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace lanmo::feedback {
namespace {

constexpr int kFadeSteps = 10;

// The notices currently on screen, oldest first, so that a new one takes the
// slot beyond them. Entries go when their notice is destroyed.
std::vector<TFormAlert*>& OpenAlerts() {
    static std::vector<TFormAlert*> alerts;
    return alerts;
}

QFont NoticeFont() {
    QFont font = panel::ChineseFont();
    font.setPixelSize(12); // the smallest size at which Chinese stays legible
    return font;
}

QScreen* AlertScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen;
}

} // namespace

TFormAlert::TFormAlert()
    : QWidget(nullptr,
              panel::CurrentPanelWindowPolicy()->NoticeFlags(
                  Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                  Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)),
      Icon(new QLabel(this)), Label1(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(NoticeFont());
    resize(kDesignedWidth, kDesignedHeight);

    Icon->setGeometry(7, 5, 32, 32);
    Icon->setAttribute(Qt::WA_TranslucentBackground);
    Label1->move(45, 5);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);

    stepTimer_.setInterval(kStepIntervalMs);
    connect(&stepTimer_, &QTimer::timeout, this, [this] {
        if (phase_ == Phase::GoingAway)
            FadeStep();
        else
            Step();
    });
    stayTimer_.setSingleShot(true);
    stayTimer_.setInterval(kStayMs);
    connect(&stayTimer_, &QTimer::timeout, this, &TFormAlert::StayElapsed);
}

TFormAlert::~TFormAlert() {
    auto& alerts = OpenAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

QMargins TFormAlert::FrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

int TFormAlert::OuterHeight() const {
    const QMargins margins = FrameMargins();
    return fullClientHeight_ + margins.top() + margins.bottom();
}

QRect TFormAlert::FullPlace(const QScreen& screen) const {
    const QMargins margins = FrameMargins();
    const QSize outer(width() + margins.left() + margins.right(), OuterHeight());
    const QRect place =
        AlertPlace(screen.geometry(), screen.availableGeometry(), outer, stackOffset_);
    // Beside the panel rather than over its candidates, or under it.
    return MoveClearOf(place, PanelFrame(), screen.availableGeometry());
}

QRect TFormAlert::finalGeometry() const {
    QScreen* screen = AlertScreen();
    if (screen == nullptr)
        return {};
    return FullPlace(*screen).marginsRemoved(FrameMargins());
}

void TFormAlert::Popup() {
    fullClientHeight_ = height();
    int offset = 0;
    for (const TFormAlert* other : OpenAlerts())
        offset = std::max(offset, other->stackOffset_ + other->OuterHeight());
    stackOffset_ = offset;
    OpenAlerts().push_back(this);

    phase_ = Phase::PoppingUp;
    shown_ = 0;
    setWindowOpacity(0.0);
    Step();
    show();
    stepTimer_.start();
}

void TFormAlert::Place() {
    QScreen* screen = AlertScreen();
    if (screen == nullptr)
        return;
    const QMargins margins = FrameMargins();
    const QRect place = FullPlace(*screen);
    const TaskbarSide side = FindTaskbarSide(screen->geometry(), screen->availableGeometry());
    const QRect visible = GrowingPlace(place, side, shown_);
    // The frame is the window manager's; only the client area is ours to set.
    QRect client = visible.marginsRemoved(margins);
    client.setHeight(std::max(1, client.height()));
    // A size the user cannot change: managers that ignore the Motif hints
    // (openbox) then offer no maximise button either.
    setFixedSize(client.size());
    setGeometry(client);
}

void TFormAlert::Step() {
    const int full = OuterHeight();
    shown_ = std::min(full, shown_ + kStepPixels);
    Place();
    setWindowOpacity(static_cast<double>(shown_) / full);
    if (shown_ >= full) {
        stepTimer_.stop();
        phase_ = Phase::Shown;
        setWindowOpacity(1.0);
        stayTimer_.start();
    }
}

void TFormAlert::StayElapsed() {
    if (hovered_) {
        stayTimer_.start(); // look again after another full stay
        return;
    }
    phase_ = Phase::GoingAway;
    fadeLevel_ = kFadeSteps;
    stepTimer_.start();
}

void TFormAlert::FadeStep() {
    --fadeLevel_;
    setWindowOpacity(static_cast<double>(fadeLevel_) / kFadeSteps);
    if (fadeLevel_ <= 0) {
        stepTimer_.stop();
        close(); // deletes the notice
    }
}

void TFormAlert::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    if (phase_ == Phase::GoingAway) {
        // Caught on its way out: back to fully shown for another stay.
        stepTimer_.stop();
        phase_ = Phase::Shown;
        setWindowOpacity(1.0);
        stayTimer_.start();
    }
    QWidget::enterEvent(event);
}

void TFormAlert::leaveEvent(QEvent* event) {
    hovered_ = false;
    QWidget::leaveEvent(event);
}

} // namespace lanmo::feedback
