#include "dictionary/package_loader.h"

#include "build_config.h"
#include "dictionary/line_list.h"
#include "dictionary/package_reader.h"
#include "dictionary/seven_zip_library.h"
#include "dictionary/text_store.h"

namespace lanmo::dictionary {
namespace {

class EntryParser {
public:
    explicit EntryParser(Tables& tables) : t_(tables) {}

    // Runs on the reading threads. The text store keeps a byte-order mark as
    // part of its text.
    static PackageReader::ItemText textOf(std::uint32_t position) {
        using Kind = PackageReader::ItemText;
        return position == 0 ? Kind::Utf8 : position <= 15 ? Kind::Utf8WithoutMark : Kind::Ignored;
    }

    void take(std::uint32_t position, QString&& text) {
        if (position > 15)
            return; // carries nothing we read
        // The text store is not made of lines.
        parse(position,
              position == 0 ? LineText{std::move(text), {}} : SplitLines(std::move(text)));
    }

    void parse(std::uint32_t position, LineText&& lines) {
        switch (position) {
        case 0:
            // Encoded again, as the store is later read in byte counts of
            // valid UTF-8.
            store_ = lines.text.toUtf8();
            break;
        case 1:
            t_.RadicalRemainders->setLines(std::move(lines));
            JoinTextStore(*t_.RadicalRemainders, store_);
            store_ = QByteArray();
            break;
        // Entries 2, 3 and 5 pass through the same list; the texts of the
        // first two are kept for the character mode's drop-down lists.
        case 2:
            t_.SpecialCharSets->setLines(std::move(lines));
            t_.SpecialCharSetNames = t_.SpecialCharSets->text();
            break;
        case 3:
            t_.SpecialCharSets->setLines(std::move(lines));
            t_.LanguageNames = t_.SpecialCharSets->text();
            break;
        case 4:
            t_.PinyinSyllables->setLines(std::move(lines));
            break;
        case 5:
            t_.SpecialCharSets->setLines(std::move(lines));
            break;
        case 6:
            t_.LanguageAlphabets->setLines(std::move(lines));
            break;
        case 7:
            t_.StrokeCharacters->setLines(std::move(lines));
            break;
        case 8:
            t_.StrokeComponents->setLines(std::move(lines));
            break;
        case 9:
            t_.ComponentStrokeCharacters->setLines(std::move(lines));
            break;
        case 10:
            t_.RadicalGroups->setLines(std::move(lines));
            break;
        case 11:
            t_.RadicalCharacters->setLines(std::move(lines));
            break;
        case 12:
            t_.SyllableCharacters->setLines(std::move(lines));
            break;
        case 13:
            t_.FourCornerCharacters->setLines(std::move(lines));
            break;
        case 14:
            t_.FollowUpCharacters->setLines(std::move(lines));
            break;
        case 15:
            t_.CharacterReadings->setLines(std::move(lines));
            break;
        default:
            break; // later entries carry nothing we read
        }
    }

private:
    Tables& t_;
    QByteArray store_;
};

} // namespace

std::string DefaultSevenZipLibrary() {
    return config::kSevenZipLibrary;
}

void LoadPackage(const QByteArray& package, const QString& password, Tables& tables,
                 const std::function<void(int)>& beforeEntry, const std::string& libraryPath,
                 std::size_t lanes) {
    const SevenZipLibrary library(libraryPath.empty() ? DefaultSevenZipLibrary() : libraryPath);
    PackageReader reader(library, package, password);
    EntryParser parser(tables);
    reader.extractAll(
        &EntryParser::textOf,
        [&](std::uint32_t i) {
            if (beforeEntry)
                beforeEntry(static_cast<int>(i));
        },
        [&](std::uint32_t i, QString&& text) { parser.take(i, std::move(text)); }, lanes);
}

} // namespace lanmo::dictionary
