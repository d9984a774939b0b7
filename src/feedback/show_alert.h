#pragma once

#include "feedback/alert_kind.h"

#include <QString>
#include <stdexcept>

namespace lanmo::feedback {

// Raised by ShowAlert when the icon file cannot be loaded; no notice pops up.
// Like every error escaping an event handler, the application's event loop
// shows it in the standard error box (QMessageBox::critical) and goes on.
class IconLoadError : public std::runtime_error {
public:
    explicit IconLoadError(const QString& path);
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Pops up a short notice sized to the message. The icon file, when given,
// replaces the standard icon of the kind. Returns while the notice is still
// on its way up; the notice frees itself when it closes.
void ShowAlert(const QString& message, AlertKind kind, const QString& caption,
               const QString& iconFile);

} // namespace lanmo::feedback
