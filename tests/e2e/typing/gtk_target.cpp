#include "gtk_target.h"

#include <stdexcept>

namespace lanmo::e2e {

std::string UnescapedEntryText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            out += text[++i] == 'n' ? '\n' : text[i];
        else
            out += text[i];
    }
    return out;
}

GtkTarget::GtkTarget(int version, XSession& session) : version_(version) {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LANMO_GTK_ENTRY, std::to_string(version)}, session.Env(), true);
    if (process_->ReadLine(60s) != "ready")
        throw std::runtime_error("the GTK target did not start");
    client_ = session.WaitForActive("LanmoGtk" + std::to_string(version));
    if (!client_)
        throw std::runtime_error("the GTK target did not come up active");
}

void GtkTarget::ReadAvailable(std::chrono::milliseconds timeout) {
    while (const auto line = process_->ReadLine(timeout)) {
        if (line->starts_with("text:"))
            text_ = UnescapedEntryText(line->substr(5));
        else if (*line == "return")
            ++returns_;
        timeout = 0ms;
    }
}

std::string GtkTarget::Received() {
    ReadAvailable(0ms);
    return text_;
}

bool GtkTarget::ReceivedLine(const std::string& expected) {
    // The text view takes Return as a line end; the entry is activated.
    return WaitFor(
        [&] {
            ReadAvailable(50ms);
            return version_ == 3 ? text_ == expected + "\n" : returns_ == 1 && text_ == expected;
        },
        30s);
}

} // namespace lanmo::e2e
