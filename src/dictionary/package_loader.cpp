#include "dictionary/package_loader.h"

#include "build_config.h"
#include "dictionary/package_reader.h"
#include "dictionary/seven_zip_library.h"
#include "dictionary/text_store.h"
#include "dictionary/utf8_text.h"

#include <QByteArrayView>

namespace lanmo::dictionary {
namespace {

QString decodeText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return DecodeUtf8(view);
}

class EntryParser {
public:
    explicit EntryParser(Tables& tables) : t_(tables) {}

    // Runs off the calling thread: text and lines only, no table.
    static LineText decode(std::uint32_t position, const QByteArray& bytes) {
        if (position > 15)
            return {}; // carries nothing we read
        // The text store keeps a byte-order mark as part of its text, and
        // is not made of lines.
        if (position == 0)
            return {DecodeUtf8(bytes), {}};
        return SplitLines(decodeText(bytes));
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
                 const std::function<void(int)>& beforeEntry, const std::string& libraryPath) {
    const SevenZipLibrary library(libraryPath.empty() ? DefaultSevenZipLibrary() : libraryPath);
    PackageReader reader(library, package, password);
    EntryParser parser(tables);
    reader.extractAll(
        [&](std::uint32_t i) {
            if (beforeEntry)
                beforeEntry(static_cast<int>(i));
        },
        [&](std::uint32_t i, const QByteArray&, LineText&& lines) {
            parser.parse(i, std::move(lines));
        },
        &EntryParser::decode);
}

} // namespace lanmo::dictionary
