#include "app/command_line.h"

#include "build_config.h"

#include <string_view>

namespace lanmo::app {

std::optional<int> AnswerFromCommandLine(int argc, const char* const* argv, std::FILE* out) {
    if (argc != 2)
        return std::nullopt;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs("Usage: lanmo [--help | --version | --ibus]\n"
                   "\n"
                   "Lanmo (岚墨输入法), an on-screen Chinese character input panel: find a\n"
                   "character by strokes, radicals, pinyin initials, four-corner codes, symbol\n"
                   "tables or mouse handwriting, click it, and it is typed into the program that\n"
                   "has the keyboard focus.\n"
                   "\n"
                   "Only one panel runs in a session: starting lanmo again shows the running\n"
                   "panel. Any other argument, such as a tova: address, is ignored.\n"
                   "\n"
                   "On GNOME, add 岚墨输入法 under Settings → Keyboard → Input Sources: the\n"
                   "panel then shows while it is the active input source (Super+Space\n"
                   "switches) and types into every program. Physical keys pass through\n"
                   "untouched; to type pinyin with another input source, switch back to it.\n"
                   "\n"
                   "  -h, --help     show this text and exit\n"
                   "  -v, --version  show the version and exit\n"
                   "  --ibus         run as the IBus engine (ibus-daemon starts it so)\n",
                   out);
        return 0;
    }
    if (arg == "--version" || arg == "-v") {
        std::fprintf(out, "lanmo %s\n", config::kVersion);
        return 0;
    }
    return std::nullopt;
}

bool StartedAsIBusEngine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--ibus")
            return true;
    return false;
}

} // namespace lanmo::app
