#include "report.h"

#include <fstream>
#include <stdexcept>

namespace lanmo::dictgen {

void Report::figure(const std::string& name, const std::string& value) {
    figures_.push_back(name + ": " + value);
}

void Report::note(const std::string& text) {
    notes_.push_back(text);
}

void Report::failure(const std::string& text) {
    failures_.push_back(text);
}

std::string Report::text() const {
    std::string out;
    for (const auto& f : figures_)
        out += f + '\n';
    if (!notes_.empty())
        out += '\n';
    for (const auto& n : notes_)
        out += n + '\n';
    if (!failures_.empty()) {
        out += "\nFAILED CHECKS\n";
        for (const auto& f : failures_)
            out += "  " + f + '\n';
    }
    return out;
}

void Report::write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace lanmo::dictgen
