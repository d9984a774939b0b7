#pragma once

#include "panel/load_dictionary.h"
#include "shell/load_state.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class QToolButton;

namespace lanmo::dictionary {
struct Tables;
}

namespace lanmo::panel {

// Where the panel first appears: 0.618 of the primary screen's width and half
// its height, rounded half to even.
QPoint MoveFormPosition(QSize screen);

// The input panel: a small borderless window that stays on top and never
// takes the keyboard focus. Its size never changes.
class TIMEForm : public QWidget, public LoadDictionaryView {
    Q_OBJECT

public:
    static constexpr int kWidth = 356;
    static constexpr int kHeight = 237;

    TIMEForm(dictionary::Tables& tables, shell::LoadState& loadState, PackageSource package,
             QWidget* parent = nullptr);
    ~TIMEForm() override;

    // Creation: title, placement, the dictionary, stroke mode. A failed load
    // throws after its clean-up; the panel stays usable.
    void FormCreate();
    void MoveForm();

    QToolButton* ButtonLogo() const { return buttonLogo_; }
    QWidget* PanelHead() const { return panelHead_; }

    // LoadDictionaryView
    void ShowForLoading() override;
    void SetPanelEnabled(bool enabled) override;
    void SetLogoCaption(const QString& caption) override;
    void ProcessPendingMessages() override;
    void FillCharacterLists() override;

private:
    dictionary::Tables& tables_;
    shell::LoadState& loadState_;
    PackageSource package_;
    QWidget* panelHead_ = nullptr;
    QToolButton* buttonLogo_ = nullptr;
};

} // namespace lanmo::panel
