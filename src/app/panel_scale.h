#pragma once

#include <QByteArray>

namespace lanmo::app {

// Shows the panel at the user's chosen size. Qt draws every window, font and
// picture of the program at QT_SCALE_FACTOR, read once as the application
// object is made: so the factor is set around that moment only, times the
// user's own, and the user's value is given back afterwards, lest the
// programs the panel opens grow too.
class PanelScale {
public:
    explicit PanelScale(int percent);
    PanelScale(const PanelScale&) = delete;
    PanelScale& operator=(const PanelScale&) = delete;
    // Call once the application object exists.
    void GiveBack();

private:
    QByteArray user_;
    bool given_ = false;
};

} // namespace lanmo::app
