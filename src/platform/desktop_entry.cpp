#include "platform/desktop_entry.h"

#include <vector>

namespace lanmo::platform {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The string escapes of a desktop entry value (applied before Exec quoting
// is undone by the reader).
std::string EscapeValue(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool IsGroupHeader(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.front() == '[';
}

} // namespace

bool IsPlainExecPath(std::string_view path) {
    if (path.empty() || path.front() != '/' || !IsValidUtf8(path))
        return false;
    for (const char c : path) {
        const bool safe = IsAsciiLetter(c) || IsAsciiDigit(c) ||
                          static_cast<unsigned char>(c) >= 0x80 ||
                          std::string_view("/._-+,:@=").find(c) != std::string_view::npos;
        if (!safe)
            return false;
    }
    return true;
}

std::string ExecArgument(std::string_view argument) {
    const bool quoted =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    std::string out = quoted ? "\"" : "";
    for (const char c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        if (c == '%')
            out += '%'; // a lone % would start a field code
        out += c;
    }
    if (quoted)
        out += '"';
    return out;
}

std::string UrlHandlerDesktopEntry(std::string_view scheme, std::string_view executable,
                                   std::string_view name) {
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Version=1.0\n";
    entry += "Name=" + EscapeValue(name) + "\n";
    entry += "Exec=" + EscapeValue(ExecArgument(executable)) + "\n";
    entry += "MimeType=x-scheme-handler/" + std::string(scheme) + ";\n";
    entry += "NoDisplay=true\n"
             "Terminal=false\n";
    return entry;
}

std::string WithDefaultApplication(std::string_view mimeappsText, std::string_view mimeType,
                                   std::string_view desktopFileId) {
    constexpr std::string_view kGroup = "[Default Applications]";
    const std::string entry = std::string(mimeType) + "=" + std::string(desktopFileId) + ";";
    const std::vector<std::string_view> lines = SplitLines(mimeappsText);

    std::string out;
    bool inGroup = false;
    bool written = false;
    std::size_t insertAt = std::string::npos; // after the group's last entry
    for (const std::string_view line : lines) {
        if (IsGroupHeader(line)) {
            if (inGroup && !written && insertAt != std::string::npos) {
                out.insert(insertAt, entry + "\n");
                written = true;
            }
            inGroup = Trim(line) == kGroup;
            out += line;
            out += '\n';
            if (inGroup)
                insertAt = out.size();
            continue;
        }
        if (inGroup) {
            const auto equals = line.find('=');
            if (equals != std::string_view::npos && Trim(line.substr(0, equals)) == mimeType) {
                if (!written)
                    out += entry + "\n";
                written = true; // a repeated key goes away with the old value
                continue;
            }
            out += line;
            out += '\n';
            if (!Trim(line).empty())
                insertAt = out.size();
            continue;
        }
        out += line;
        out += '\n';
    }
    if (!written && inGroup) {
        out.insert(insertAt, entry + "\n");
    } else if (!written) {
        if (!out.empty() && !out.ends_with("\n\n"))
            out += '\n';
        out += std::string(kGroup) + "\n" + entry + "\n";
    }
    return out;
}

std::string WithoutDefaultApplication(std::string_view mimeappsText, std::string_view mimeType,
                                      std::string_view desktopFileId) {
    std::string out;
    bool inGroup = false;
    for (const std::string_view line : SplitLines(mimeappsText)) {
        if (IsGroupHeader(line))
            inGroup = Trim(line) == "[Default Applications]";
        const auto equals = line.find('=');
        if (inGroup && equals != std::string_view::npos &&
            Trim(line.substr(0, equals)) == mimeType) {
            std::string_view value = Trim(line.substr(equals + 1));
            if (value.ends_with(';'))
                value.remove_suffix(1);
            if (value == desktopFileId)
                continue;
        }
        out += line;
        out += '\n';
    }
    return out;
}

bool DesktopEntryHandles(std::string_view entryText, std::string_view mimeType) {
    bool inEntry = false;
    for (const std::string_view line : SplitLines(entryText)) {
        if (IsGroupHeader(line)) {
            inEntry = Trim(line) == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos ||
            Trim(line.substr(0, equals)) != "MimeType")
            continue;
        std::string_view types = Trim(line.substr(equals + 1));
        while (!types.empty()) {
            const auto semicolon = types.find(';');
            if (Trim(types.substr(0, semicolon)) == mimeType)
                return true;
            if (semicolon == std::string_view::npos)
                break;
            types.remove_prefix(semicolon + 1);
        }
    }
    return false;
}

} // namespace lanmo::platform
