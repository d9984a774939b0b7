#include "package_query.h"

#include "child_process.h"

#include <QString>

namespace lanmo::e2e {

std::string Dict(const std::vector<std::string>& query) {
    std::vector<std::string> argv{LANMO_DICT_TOOL};
    argv.insert(argv.end(), query.begin(), query.end());
    ChildProcess run(argv, {}, true);
    std::string out = run.ReadLine(30s).value_or("");
    run.WaitExit();
    return out;
}

std::string Character(const std::string& text, int i) {
    const std::u32string all = QString::fromStdString(text).toStdU32String();
    if (i < 0 || std::size_t(i) >= all.size())
        return {};
    return QString::fromStdU32String(all.substr(std::size_t(i), 1)).toStdString();
}

} // namespace lanmo::e2e
