#include "font_coverage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace lanmo::dictgen {
namespace {

constexpr const char* kPanelFont = "Noto Sans CJK SC";

// Runs a fontconfig tool; empty on any failure.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// fontconfig's charset text: hexadecimal code points and ranges.
void addCharset(const QString& charset, std::set<CodePoint>& out) {
    for (const QString& token : charset.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const auto dash = token.indexOf('-');
        bool ok1 = false, ok2 = true;
        const uint first = token.left(dash < 0 ? token.size() : dash).toUInt(&ok1, 16);
        const uint last = dash < 0 ? first : token.mid(dash + 1).toUInt(&ok2, 16);
        if (!ok1 || !ok2 || last < first || last > 0x10FFFF)
            continue;
        for (uint c = first; c <= last; ++c)
            out.insert(c);
    }
}

void offer(const Text& text, std::set<CodePoint>& offered) {
    for (CodePoint c : text)
        if (c != '\n' && c != '\r')
            offered.insert(c);
}

} // namespace

void reportFontCoverage(const Package& package, const CharacterSet& set, Report& report) {
    std::set<CodePoint> offered;
    for (const auto* t :
         {&package.strokeCharacters, &package.strokeComponents, &package.radicalCharacters,
          &package.fourCornerCharacters, &package.followUpCharacters})
        for (const auto& [name, value] : t->lines)
            offer(value, offered);
    for (const auto* t : {&package.radicalGroups, &package.syllableCharacters,
                          &package.specialCharSets, &package.languageAlphabets})
        for (const auto& line : *t)
            offer(line, offered);

    const QString file = run("fc-match", {"-f", "%{file}:%{index}", kPanelFont}).trimmed();
    const auto colon = file.lastIndexOf(':');
    std::set<CodePoint> panelFont;
    if (colon > 0)
        addCharset(
            run("fc-query", {"-i", file.mid(colon + 1), "-f", "%{charset}", file.left(colon)}),
            panelFont);
    if (panelFont.empty()) {
        report.figure("characters without a glyph",
                      "not checked (fontconfig or " + std::string(kPanelFont) + " missing)");
        return;
    }
    std::set<CodePoint> anyFont;
    addCharset(run("fc-list", {"-f", "%{charset}\n"}), anyFont);

    std::size_t missing = 0, missingEverywhere = 0, missingStandard = 0;
    std::string examples;
    for (CodePoint c : offered) {
        if (panelFont.contains(c))
            continue;
        ++missing;
        if (!anyFont.contains(c)) {
            ++missingEverywhere;
            if (missingEverywhere <= 40)
                examples += toUtf8(c);
        }
        if (const CharacterInfo* info = set.find(c); info && info->generalStandard)
            ++missingStandard;
    }
    report.figure("characters offered in all tables", offered.size());
    report.figure(std::string("characters without a glyph in ") + kPanelFont, missing);
    report.figure("General Standard characters without a glyph in " + std::string(kPanelFont),
                  missingStandard);
    report.figure("characters without a glyph in any installed font", missingEverywhere);
    if (!examples.empty())
        report.note("Without a glyph in any installed font, for example: " + examples);
}

} // namespace lanmo::dictgen
