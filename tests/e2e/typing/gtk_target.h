#pragma once

// GTK programs to type into, from gtk_entry.py: a GTK 3 text view (the
// widget of GTK 3 editors) and a GTK 4 entry.

#include "targets.h"

#include <memory>
#include <string>

namespace lanmo::e2e {

// The text of one "text:" report of gtk_entry.py, its escapes undone.
std::string UnescapedEntryText(const std::string& reported);

class GtkTarget : public Target {
public:
    // version: 3 or 4; throws if it does not come up.
    GtkTarget(int version, XSession& session);
    bool ReceivedLine(const std::string& expected) override;
    std::string Received() override;

private:
    void ReadAvailable(std::chrono::milliseconds timeout);
    int version_;
    std::unique_ptr<ChildProcess> process_;
    std::string text_;
    int returns_ = 0;
};

} // namespace lanmo::e2e
