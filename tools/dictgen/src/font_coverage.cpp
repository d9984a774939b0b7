#include "font_coverage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace lanmo::dictgen {
namespace {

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

// The symbol sets and alphabets with their names; Pkg is Package, const or not.
template <typename Pkg, typename Visit> void forEachCellLine(Pkg& package, Visit visit) {
    for (std::size_t i = 0; i < package.specialCharSets.size(); ++i)
        visit(package.specialCharSets[i],
              i < package.specialCharSetNames.size() ? package.specialCharSetNames[i] : Text());
    for (std::size_t i = 0; i < package.languageAlphabets.size(); ++i)
        visit(package.languageAlphabets[i],
              i < package.languageNames.size() ? package.languageNames[i] : Text());
}

} // namespace

void FontCoverage::add(const std::string& family, std::set<CodePoint> drawn) {
    fonts_ += (fonts_.empty() ? "" : " or ") + family;
    drawn_.merge(drawn);
}

std::optional<FontCoverage> FontCoverage::ofProgramFonts() {
    FontCoverage coverage;
    for (const char* family : kFamilies) {
        // fc-match answers with a fallback when the font is missing: the
        // family tells.
        const QStringList match =
            run("fc-match", {"-f", "%{family}\n%{file}:%{index}", family}).split('\n');
        if (match.size() < 2 || !match[0].split(',').contains(family))
            return std::nullopt;
        const QString& file = match[1];
        const auto colon = file.lastIndexOf(':');
        std::set<CodePoint> drawn;
        if (colon > 0)
            addCharset(
                run("fc-query", {"-i", file.mid(colon + 1), "-f", "%{charset}", file.left(colon)}),
                drawn);
        if (drawn.empty())
            return std::nullopt;
        coverage.add(family, std::move(drawn));
    }
    return coverage;
}

void keepDrawnCells(Package& package, const FontCoverage& fonts, Report& report) {
    std::string dropped;
    const auto keep = [&](Text& line, const Text& name) {
        Text kept, gone;
        for (CodePoint c : line)
            (fonts.draws(c) ? kept : gone) += c;
        if (!gone.empty())
            dropped += " " + toUtf8(name) + " " + toUtf8(gone);
        line = std::move(kept);
    };
    forEachCellLine(package, keep);
    if (!dropped.empty())
        report.note("Left out of the symbol sets and alphabets (no glyph in " + fonts.fonts() +
                    "):" + dropped);
}

void checkDrawnCells(const Package& package, const FontCoverage& fonts, Report& report) {
    forEachCellLine(package, [&](const Text& line, const Text& name) {
        Text missing;
        for (CodePoint c : line)
            if (!fonts.draws(c))
                missing += c;
        if (!missing.empty())
            report.failure(toUtf8(name) + ": " + std::to_string(missing.size()) +
                           " cells without a glyph in " + fonts.fonts() + ": " + toUtf8(missing));
    });
}

void reportFontCoverage(const Package& package, const CharacterSet& set, const FontCoverage& fonts,
                        Report& report) {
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

    std::set<CodePoint> anyFont;
    addCharset(run("fc-list", {"-f", "%{charset}\n"}), anyFont);

    std::size_t missing = 0, missingEverywhere = 0, missingStandard = 0;
    std::string examples;
    for (CodePoint c : offered) {
        if (fonts.draws(c))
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
    report.figure("characters without a glyph in " + fonts.fonts(), missing);
    report.figure("General Standard characters without a glyph in " + fonts.fonts(),
                  missingStandard);
    report.figure("characters without a glyph in any installed font", missingEverywhere);
    if (!examples.empty())
        report.note("Without a glyph in any installed font, for example: " + examples);
}

} // namespace lanmo::dictgen
