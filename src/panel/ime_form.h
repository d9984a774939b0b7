#pragma once

#include "dictionary/load_dictionary.h"
#include "dictionary/load_state.h"
#include "lookup/choice_output.h"
#include "panel/form_placement.h"

#include <QPoint>
#include <QString>

#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>

class QToolButton;
class QAbstractButton;

namespace lanmo::platform {
class TextSink;
}
namespace lanmo::lookup {
class LookupPanel;
}
namespace lanmo::panel::lookup {
class LookupArea;
}
namespace lanmo::recognizer {
class RecognitionService;
}
namespace lanmo::handwriting {
class TFrameHandWriting;
}

namespace lanmo::dictionary {
struct Tables;
}

namespace lanmo::panel {

class PanelWindowPolicy;
class PaintHold;
class PointedCandidate;

// The input panel: a small borderless window that stays on top and never
// takes the keyboard focus. Its size never changes.
class TIMEForm : public QWidget,
                 public dictionary::LoadDictionaryView,
                 public lanmo::lookup::ChoiceOutput {
    Q_OBJECT

public:
    static constexpr int kWidth = 356;
    static constexpr int kHeight = 237;

    TIMEForm(dictionary::Tables& tables, dictionary::LoadState& loadState,
             dictionary::PackageSource package, platform::TextSink& output,
             QWidget* parent = nullptr);
    ~TIMEForm() override;

    // Creation: title, placement, the dictionary, stroke mode. A failed load
    // throws after its clean-up; the panel stays usable.
    void FormCreate();
    void MoveForm();

    // Shown or hidden at the top of the topmost band without activation,
    // without moving or resizing.
    void ShowPanelTopmost();
    void HidePanelTopmost();

    // Output to the program being typed into.
    void SendTextToTarget(const QString& text) override;
    void PressKey(std::uint8_t virtualKey);
    // The last committed candidate, typed again by a click on the label.
    void SetLastChoice(const QString& text) override;

    lanmo::lookup::LookupPanel& Lookup() const { return *lookup_; }
    // The handwriting pad, made the first time handwriting mode is entered.
    handwriting::TFrameHandWriting* HandWriting() const { return pad_; }
    lookup::LookupArea* LookupArea() const { return lookupArea_; }

    QToolButton* ButtonLogo() const { return buttonLogo_; }
    QWidget* PanelHead() const { return panelHead_; }
    QWidget* UniPanelInput() const { return inputRow_; }
    QAbstractButton* HeadButton(const char* name) const;
    QString LastChoice() const;

signals:
    // The help button; its page comes with the tray and links.
    void helpRequested();
    // The search button among the mode tabs.
    void searchRequested();
    // A right click on the head or the logo: the program's menu, there.
    void menuRequested(QPoint globalPosition);

public:
    // LoadDictionaryView
    void ShowForLoading() override;
    void SetPanelEnabled(bool enabled) override;
    void SetLogoCaption(const QString& caption) override;
    void ProcessPendingMessages() override;
    void FillCharacterLists() override;

private:
    void buildHead();
    void buildPunctuationRow(QWidget* inputRow);
    void HandwritingHook(bool active);
    QString RecognizerUrl();
    void QueueBindAhead();

    std::shared_ptr<PanelWindowPolicy> window_;
    dictionary::Tables& tables_;
    dictionary::LoadState& loadState_;
    dictionary::PackageSource package_;
    QWidget* panelHead_ = nullptr;
    QToolButton* buttonLogo_ = nullptr;
    QWidget* inputRow_ = nullptr;
    class LastChoiceLabel* label_ = nullptr;
    class DragMover* drag_ = nullptr;
    platform::TextSink& output_;
    std::unique_ptr<lanmo::lookup::LookupPanel> lookup_;
    lookup::LookupArea* lookupArea_ = nullptr;
    handwriting::TFrameHandWriting* pad_ = nullptr;
    std::unique_ptr<recognizer::RecognitionService> recognizer_;
    bool bindAheadQueued_ = false;
    std::unique_ptr<PaintHold> paintHold_;
    PointedCandidate* pointed_ = nullptr; // the grid view owns it
};

} // namespace lanmo::panel
