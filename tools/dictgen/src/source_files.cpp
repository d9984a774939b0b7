#include "source_files.h"

#include <bzlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace lanmo::dictgen {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void splitLines(std::string& pending, const std::function<void(std::string_view)>& onLine) {
    std::size_t start = 0;
    while (true) {
        const auto end = pending.find('\n', start);
        if (end == std::string::npos)
            break;
        std::string_view line(pending.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        onLine(line);
        start = end + 1;
    }
    pending.erase(0, start);
}

void forEachBzip2Line(const std::filesystem::path& file,
                      const std::function<void(std::string_view)>& onLine) {
    std::unique_ptr<std::FILE, FileCloser> raw(std::fopen(file.c_str(), "rb"));
    if (!raw)
        throw std::runtime_error("cannot open " + file.string());
    int error = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&error, raw.get(), 0, 0, nullptr, 0);
    if (error != BZ_OK)
        throw std::runtime_error("cannot decompress " + file.string());
    std::string pending;
    char buffer[1 << 16];
    while (error == BZ_OK) {
        const int n = BZ2_bzRead(&error, bz, buffer, sizeof buffer);
        if (error != BZ_OK && error != BZ_STREAM_END)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        splitLines(pending, onLine);
    }
    BZ2_bzReadClose(nullptr, bz);
    if (error != BZ_STREAM_END)
        throw std::runtime_error("damaged bzip2 file " + file.string());
    if (!pending.empty())
        onLine(pending);
}

} // namespace

void forEachLine(const std::filesystem::path& file,
                 const std::function<void(std::string_view line)>& onLine) {
    if (file.extension() == ".bz2") {
        forEachBzip2Line(file, onLine);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        onLine(line);
    }
}

} // namespace lanmo::dictgen
