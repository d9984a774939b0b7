#include "app/panel_scale.h"

#include <QtGlobal>

namespace lanmo::app {

PanelScale::PanelScale(int percent) : user_(qgetenv("QT_SCALE_FACTOR")) {
    if (percent == 100) {
        given_ = true; // nothing to give back
        return;
    }
    bool ok = false;
    double factor = user_.isEmpty() ? 1.0 : user_.toDouble(&ok);
    if (!ok || factor <= 0)
        factor = 1.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * percent / 100.0));
}

void PanelScale::GiveBack() {
    if (given_)
        return;
    given_ = true;
    if (user_.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", user_);
}

} // namespace lanmo::app
