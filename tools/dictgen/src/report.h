#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lanmo::dictgen {

// What the build tells about the package: figures one "name: value" a line,
// then longer notes.
class Report {
public:
    void figure(const std::string& name, const std::string& value);
    void figure(const std::string& name, std::size_t value) { figure(name, std::to_string(value)); }
    void note(const std::string& text);
    void failure(const std::string& text);

    bool failed() const { return !failures_.empty(); }
    const std::vector<std::string>& failures() const { return failures_; }
    std::string text() const;
    void write(const std::filesystem::path& file) const;

private:
    std::vector<std::string> figures_;
    std::vector<std::string> notes_;
    std::vector<std::string> failures_;
};

} // namespace lanmo::dictgen
