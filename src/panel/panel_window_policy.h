#pragma once

// The panel window's native behaviour: how it is made, shown, hidden and
// moved so that it stays on top and never takes the keyboard focus; and the
// flags of the notices beside it, which must not take the focus either. The
// window system's backend supplies its own; the default uses Qt's flags.

#include <QPoint>
#include <Qt>

#include <memory>

class QWidget;

namespace lanmo::panel {

class PanelWindowPolicy {
public:
    virtual ~PanelWindowPolicy() = default;

    // The flags the window is created with.
    virtual Qt::WindowFlags Flags() const;
    // A notice's flags, given those it asks for.
    virtual Qt::WindowFlags NoticeFlags(Qt::WindowFlags wanted) const { return wanted; }
    // Runs once the widget is built and before it is first shown.
    virtual void Prepare(QWidget& window);
    // Shown at the top of the topmost band, without activation; a minimised
    // window comes back too.
    virtual void ShowTopmost(QWidget& window);
    virtual void Hide(QWidget& window);
    virtual void Move(QWidget& window, QPoint topLeft);
};

// The policy of panels made from now on; the default if none was set.
void SetPanelWindowPolicy(std::shared_ptr<PanelWindowPolicy> policy);
std::shared_ptr<PanelWindowPolicy> CurrentPanelWindowPolicy();

} // namespace lanmo::panel
