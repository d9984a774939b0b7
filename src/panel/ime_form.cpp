#include "panel/ime_form.h"

#include "build_config.h"
#include "dictionary/tables.h"
#include "handwriting/frame_hand_writing.h"
#include "lookup/character_tip.h"
#include "lookup/lookup_panel.h"
#include "panel/drag_mover.h"
#include "panel/form_placement.h"
#include "panel/head_menu_trigger.h"
#include "panel/last_choice_label.h"
#include "panel/likely_characters.h"
#include "panel/lookup/grid_view.h"
#include "panel/lookup/lookup_area.h"
#include "panel/lookup/lookup_style.h"
#include "panel/mark_button.h"
#include "panel/paint_hold.h"
#include "panel/panel_window_policy.h"
#include "panel/picture.h"
#include "panel/pointed_candidate.h"
#include "panel/wheel_blocker.h"
#include "platform/text_sink.h"
#include "recognizer/recognition_service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <utility>

namespace lanmo::panel {

namespace {
// Long enough for a target to take a character in; too short to be seen.
constexpr std::chrono::milliseconds kPaintHold{10};

std::u16string_view Utf16(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
} // namespace

TIMEForm::TIMEForm(dictionary::Tables& tables, dictionary::LoadState& loadState,
                   dictionary::PackageSource package, platform::TextSink& output, QWidget* parent)
    : QWidget(parent, CurrentPanelWindowPolicy()->Flags()), window_(CurrentPanelWindowPolicy()),
      tables_(tables), loadState_(loadState), package_(std::move(package)), output_(output) {
    setObjectName(QStringLiteral("IMEForm"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    paintHold_ = std::make_unique<PaintHold>(*this, kPaintHold);

    drag_ = new DragMover(this, [this](QPoint to) { window_->Move(*this, to); });
    buildHead();

    // The lookup area fills the body under the head; its input row also
    // carries the last-choice label and the punctuation buttons.
    lookup_ = std::make_unique<lanmo::lookup::LookupPanel>(tables_, *this);
    lookupArea_ = new lookup::LookupArea(*lookup_, this);
    lookupArea_->move(0, 22);
    drag_->watch(lookupArea_->tabStrip());
    connect(lookupArea_, &lookup::LookupArea::searchClicked, this, &TIMEForm::searchRequested);
    inputRow_ = lookupArea_->inputRow();
    buildPunctuationRow(inputRow_);
    lookup_->setHandwritingHook([this](bool active) { HandwritingHook(active); });
    lookup_->setHandwritingClear([this] {
        if (pad_)
            pad_->Clear();
    });

    connect(&lookup_->candidateGrid(), &lanmo::lookup::GridModel::filled, this,
            &TIMEForm::QueueBindAhead);
    pointed_ = new PointedCandidate(
        *lookupArea_->candidateGridView(), lookup_->candidateGrid(), [this](QStringView cell) {
            output_.PrepareText(Utf16(cell), platform::Foreseen::PointedAt);
        });

    qApp->installEventFilter(new WheelBlocker(this));
    window_->Prepare(*this);
}

void TIMEForm::buildHead() {
    panelHead_ = new QWidget(this);
    panelHead_->setObjectName(QStringLiteral("PanelHead"));
    panelHead_->setGeometry(0, 0, kWidth, 22);
    drag_->watch(panelHead_);

    buttonLogo_ = new QToolButton(panelHead_);
    buttonLogo_->setObjectName(QStringLiteral("ButtonLogo"));
    buttonLogo_->setGeometry(1, 1, 120, 20);
    buttonLogo_->setIcon(Picture(u"icons/lanmo"));
    buttonLogo_->setIconSize(QSize(16, 16));
    buttonLogo_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttonLogo_->setAutoRaise(true);
    buttonLogo_->setFocusPolicy(Qt::NoFocus);
    buttonLogo_->setStyleSheet(QStringLiteral("QToolButton { text-align: left; border: none; }"));
    buttonLogo_->setText(QStringLiteral("岚墨输入法2012"));
    buttonLogo_->setToolTip(QStringLiteral("拖动可移动面板，右键打开菜单"));
    drag_->watch(buttonLogo_);

    auto* menuTrigger = new HeadMenuTrigger(this);
    menuTrigger->watch(panelHead_);
    menuTrigger->watch(buttonLogo_);
    connect(menuTrigger, &HeadMenuTrigger::requested, this, &TIMEForm::menuRequested);

    // Pictures alone do not say what a button does: each names it in its
    // tooltip.
    struct Head {
        const char* name;
        int left;
        int width;
        const char* picture;
        const char16_t* tip;
        std::function<void()> click;
    };
    const Head buttons[] = {
        {"btnHead_Backspace", 181, 26, "backspace", u"退格",
         [this] { PressKey(platform::kVkBack); }},
        {"btnHead_Space", 207, 26, "space", u"空格", [this] { PressKey(platform::kVkSpace); }},
        {"btnHead_Return", 233, 26, "return", u"回车", [this] { PressKey(platform::kVkReturn); }},
        {"btnHead_Help", 259, 26, "help", u"帮助", [this] { emit helpRequested(); }},
        {"btnHead_Min", 285, 26, "min", u"最小化", [this] { HidePanelTopmost(); }},
        {"btnHead_Close", 311, 44, "close", u"关闭面板（程序仍在运行，再次启动即可显示）",
         [this] { HidePanelTopmost(); }},
    };
    for (const Head& head : buttons) {
        auto* button = new QToolButton(panelHead_);
        button->setObjectName(QString::fromLatin1(head.name));
        button->setGeometry(head.left, 0, head.width, 17);
        button->setIcon(Picture(QStringLiteral("panel/%1").arg(QLatin1String(head.picture))));
        button->setIconSize(QSize(head.width, 17));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        button->setToolTip(QString::fromUtf16(head.tip));
        connect(button, &QToolButton::clicked, this, head.click);
    }
}

void TIMEForm::buildPunctuationRow(QWidget* inputRow) {
    label_ = new LastChoiceLabel(inputRow);
    label_->setGeometry(182, 1, 24, 28);
    label_->setToolTip(QStringLiteral("再输入一次这个字"));
    connect(label_, &LastChoiceLabel::clicked, this, [this] { SendTextToTarget(label_->text()); });

    const char16_t* marks[] = {u"，", u"、", u"！", u"？", u"。", u"."};
    int left = 206;
    int number = 1;
    for (const char16_t* mark : marks) {
        auto* button = new MarkButton(QString::fromUtf16(mark), inputRow);
        button->setObjectName(QStringLiteral("sButton%1").arg(number++));
        button->setGeometry(left, 1, 24, 28);
        button->setFont(lookup::LookupFont(19));
        connect(button, &MarkButton::chosen, this,
                [this, button] { SendTextToTarget(button->text()); });
        left += 24;
    }
}

void TIMEForm::HandwritingHook(bool active) {
    if (!active) {
        if (pad_) {
            pad_->Clear();
            pad_->hide();
        }
        return;
    }
    if (!pad_) {
        pad_ = new handwriting::TFrameHandWriting(lookupArea_);
        pad_->setGeometry(lookup::LookupArea::handwritingPadRect());
        pad_->SetRecognizerUrl(RecognizerUrl());
        pad_->CallBackAction = [this] { lookup_->HandwritingResult(pad_->Draw_Result); };
    }
    pad_->show();
    pad_->raise();
}

// The candidates on show are what the next click types: their keys are made
// ready once the click that showed them is done, not during the next one. Not
// at once: every program reloads its keymap when keys are rebound, and the
// target should first have shown the character of that click.
void TIMEForm::QueueBindAhead() {
    constexpr int kAfterTheClickMs = 60;
    if (std::exchange(bindAheadQueued_, true))
        return;
    QTimer::singleShot(kAfterTheClickMs, this, [this] {
        bindAheadQueued_ = false;
        const QString likely = LikelyCharacters(lookup_->candidateGrid());
        output_.PrepareText(Utf16(likely));
        pointed_->GridChanged();
    });
}

QString TIMEForm::RecognizerUrl() {
    if (const QString configured = QString::fromUtf8(config::kRecognizerUrl); !configured.isEmpty())
        return configured;
    // No service configured: recognise here, on a loopback port of our own.
    try {
        recognizer_ = recognizer::StartLocalRecognitionService();
    } catch (const std::exception&) {
        recognizer_.reset();
    }
    return recognizer_ ? QString::fromStdString(recognizer_->url()) : QString();
}

QAbstractButton* TIMEForm::HeadButton(const char* name) const {
    return panelHead_->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void TIMEForm::ShowPanelTopmost() {
    window_->ShowTopmost(*this);
}

void TIMEForm::HidePanelTopmost() {
    window_->Hide(*this);
}

void TIMEForm::SendTextToTarget(const QString& text) {
    if (output_.SendTextToTarget(Utf16(text)))
        paintHold_->Hold(); // nothing typed: no target to give the machine to
}

void TIMEForm::PressKey(std::uint8_t virtualKey) {
    output_.PressKey(virtualKey);
    paintHold_->Hold();
}

void TIMEForm::SetLastChoice(const QString& text) {
    label_->setText(text);
    const QString hint = QStringLiteral("再输入一次这个字");
    const QString tip = lanmo::lookup::CharacterTip(*tables_.CharacterReadings, text);
    label_->setToolTip(tip.isEmpty() ? hint : tip + u'\n' + hint);
}

QString TIMEForm::LastChoice() const {
    return label_->text();
}

TIMEForm::~TIMEForm() {
    // The widgets show the lookup's models, and the pad posts to the
    // recognizer: they go first.
    delete lookupArea_;
    recognizer_.reset();
}

void TIMEForm::FormCreate() {
    setWindowTitle(QStringLiteral("岚墨输入法"));
    MoveForm();
    if (loadState_ == dictionary::LoadState::NotLoaded)
        dictionary::LoadDictionary(*this, tables_, loadState_, package_);
    lookup_->SwitchIME(lanmo::lookup::kStrokeMode);
}

void TIMEForm::MoveForm() {
    window_->Move(*this, PanelPosition(CurrentScreens(), size()));
}

void TIMEForm::ShowForLoading() {
    window_->ShowTopmost(*this);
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

void TIMEForm::FillCharacterLists() {
    lookup_->DictionaryLoaded();
}

} // namespace lanmo::panel
