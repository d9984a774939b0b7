// dictgen: builds the sixteen entries of the dictionary package from Debian's
// data packages (unicode-data, rime-data-stroke, rime-essay,
// rime-data-luna-pinyin, unicode-cldr-core) and, optionally, ideographic
// description sequences.

#include "character_set.h"
#include "checks.h"
#include "components.h"
#include "font_coverage.h"
#include "ids.h"
#include "package.h"
#include "report.h"
#include "rime_data.h"
#include "symbol_names.h"
#include "table_builders.h"
#include "unicode_database.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace lanmo::dictgen;

namespace {

struct Options {
    fs::path unicode = "/usr/share/unicode";
    fs::path stroke = "/usr/share/rime-data/stroke.dict.yaml";
    fs::path luna = "/usr/share/rime-data/luna_pinyin.dict.yaml";
    fs::path essay = "/usr/share/rime-data/essay.txt";
    fs::path cldr = "/usr/share/unicode/cldr/common/annotations/zh.xml";
    fs::path ids;
    fs::path out;
    fs::path report;
    fs::path idsSubset; // write the reduced IDS data instead of the package
    bool fontCheck = true;
};

void usage() {
    std::cerr << "usage: dictgen --out DIR [--report FILE] [--ids FILE] [--unicode DIR]\n"
                 "               [--stroke FILE] [--luna FILE] [--essay FILE] [--cldr FILE]\n"
                 "               [--no-font-check]\n"
                 "       dictgen --ids FULL_IDS --write-ids-subset FILE\n";
}

bool parse(int argc, char** argv, Options& o) {
    const std::map<std::string, fs::path*> paths = {
        {"--unicode", &o.unicode}, {"--stroke", &o.stroke}, {"--luna", &o.luna},
        {"--essay", &o.essay},     {"--cldr", &o.cldr},     {"--ids", &o.ids},
        {"--out", &o.out},         {"--report", &o.report}, {"--write-ids-subset", &o.idsSubset}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-font-check") {
            o.fontCheck = false;
        } else if (const auto it = paths.find(arg); it != paths.end() && i + 1 < argc) {
            *it->second = argv[++i];
        } else {
            return false;
        }
    }
    return !o.out.empty() || (!o.idsSubset.empty() && !o.ids.empty());
}

void noteMissingIds(const Options& o, const IdeographicDescriptions& ids, const CharacterSet& set,
                    Report& report) {
    report.figure("ideographic description sequences",
                  o.ids.empty() ? std::string("none (no --ids given)")
                                : std::to_string(ids.size()) + " from " + o.ids.string());
    std::string composed;
    for (CodePoint c : set.composedStrokes)
        composed += toUtf8(c);
    report.figure("General Standard characters with composed stroke sequences",
                  set.composedStrokes.size());
    if (!composed.empty())
        report.note("Stroke sequences composed from components: " + composed);
    std::string missing;
    for (CodePoint c : set.withoutStrokes)
        missing += toUtf8(c);
    report.figure("General Standard characters without stroke sequence", set.withoutStrokes.size());
    if (!missing.empty())
        report.note("Still without stroke sequence: " + missing);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Report report;
    try {
        const UnicodeDatabase unicode(o.unicode);
        if (!o.idsSubset.empty()) {
            // Reduced copy: the characters the package can offer and their parts.
            std::vector<CodePoint> wanted;
            for (CodePoint c = 0; c <= 0xFFFF; ++c)
                if (unicode.ideographic(c))
                    wanted.push_back(c);
            for (CodePoint c : unicode.withUnihanField("kTGH"))
                wanted.push_back(c);
            IdeographicDescriptions::writeSubset(o.ids, o.idsSubset, wanted);
            return 0;
        }
        const IdeographicDescriptions ids(o.ids);
        CharacterSources sources{unicode, readStrokeSequences(o.stroke), readLunaReadings(o.luna),
                                 readEssay(o.essay), ids};
        CharacterSet set = buildCharacterSet(sources);
        set.componentData = !ids.empty();
        report.figure("stroke sequences dropped (stroke count not in Unihan)",
                      set.droppedStrokeSequences);
        report.figure("traditional forms counted for their simplified form",
                      std::to_string(set.simplified.size()) + " (" +
                          std::to_string(set.simplifiedThroughVariants) +
                          " through semantic or Z variants) and " +
                          std::to_string(set.sharedForms.size()) +
                          " of the General Standard table (half their weight)");
        noteMissingIds(o, ids, set, report);

        const ComponentData components = buildComponents(set, ids);
        Package package;
        buildStrokeTables(set, components, package, report);
        buildRadicalTables(set, components, package, report);
        buildPinyinTables(set, package, report);
        buildFourCornerTable(set, package, report);
        buildFollowUpTable(set, sources.essay, package, report);
        buildSpecialCharSets(unicode, set, package);
        buildLanguageAlphabets(unicode, package);

        // The character mode offers only what the program's fonts draw.
        std::optional<FontCoverage> fonts;
        if (o.fontCheck) {
            fonts = FontCoverage::ofProgramFonts();
            if (fonts)
                keepDrawnCells(package, *fonts, report);
            else
                report.failure("fontconfig, fonts-noto-cjk or fonts-dejavu-core is missing: the "
                               "symbol sets and alphabets cannot be checked (--no-font-check "
                               "skips this)");
        }

        if (!fs::exists(o.cldr))
            report.failure(o.cldr.string() + " (unicode-cldr-core) is missing: symbols would "
                                             "have no Chinese names");
        buildCharacterReadings(unicode, set, readChineseSymbolNames(o.cldr), package, report);

        report.figure("special character sets", package.specialCharSets.size());
        report.figure("language alphabets", package.languageAlphabets.size());
        std::string sizes;
        for (std::size_t i = 0; i < package.specialCharSets.size(); ++i)
            sizes += " " + toUtf8(package.specialCharSetNames[i]) + " " +
                     std::to_string(package.specialCharSets[i].size());
        for (std::size_t i = 0; i < package.languageAlphabets.size(); ++i)
            sizes += " " + toUtf8(package.languageNames[i]) + " " +
                     std::to_string(package.languageAlphabets[i].size());
        report.note("Characters per set and alphabet:" + sizes);

        checkPackage(package, set, report);
        if (fonts) {
            checkDrawnCells(package, *fonts, report);
            reportFontCoverage(package, set, *fonts, report);
        }
        // A package that breaks its rules is not written: the build stops here.
        if (!report.failed())
            writePackageEntries(package, o.out);
    } catch (const std::exception& e) {
        report.failure(e.what());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
    report.figure("dictgen time", elapsed);
    const fs::path reportFile = o.report.empty() ? o.out / "report.txt" : o.report;
    try {
        fs::create_directories(reportFile.parent_path());
        report.write(reportFile);
    } catch (const std::exception& e) {
        std::cerr << "dictgen: " << e.what() << '\n';
    }
    if (report.failed()) {
        std::cerr << "dictgen: the dictionary package breaks its rules:\n";
        for (const auto& f : report.failures())
            std::cerr << "  " << f << '\n';
        std::cerr << "see " << reportFile.string() << '\n';
        return 1;
    }
    return 0;
}
