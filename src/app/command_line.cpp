#include "app/command_line.h"

#include "build_config.h"

#include <string_view>

namespace lanmo::app {

std::optional<int> AnswerFromCommandLine(int argc, const char* const* argv, std::FILE* out) {
    if (argc != 2)
        return std::nullopt;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs("Usage: lanmo [--help | --version]\n"
                   "\n"
                   "Lanmo (岚墨输入法), an on-screen Chinese character input panel: find a\n"
                   "character by strokes, radicals, pinyin initials, four-corner codes, symbol\n"
                   "tables or mouse handwriting, click it, and it is typed into the program that\n"
                   "has the keyboard focus.\n"
                   "\n"
                   "Only one panel runs in a session: starting lanmo again shows the running\n"
                   "panel. Any other argument, such as a tova: address, is ignored.\n"
                   "\n"
                   "  -h, --help     show this text and exit\n"
                   "  -v, --version  show the version and exit\n",
                   out);
        return 0;
    }
    if (arg == "--version" || arg == "-v") {
        std::fprintf(out, "lanmo %s\n", config::kVersion);
        return 0;
    }
    return std::nullopt;
}

} // namespace lanmo::app
