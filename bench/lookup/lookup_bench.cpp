// A click that refills a grid (lookup, page slice, model update; no view, so
// no painting) in each input mode, against the bare table lookup of the same
// key. The tables come from the package named by LANMO_LOOKUP_PACKAGE, or,
// without one, from generated tables of the package's size.

#include "build_config.h"
#include "dictionary/package_loader.h"
#include "dictionary/tables.h"
#include "lookup/lookup_panel.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

using lanmo::dictionary::NameValueList;
using lanmo::dictionary::Tables;
using namespace lanmo::lookup;

struct NullOutput : ChoiceOutput {
    void SendTextToTarget(const QString&) override {}
    void SetLastChoice(const QString&) override {}
};

QString Cjk(int n, int first) {
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar(char16_t(0x4E00 + (first + i) % 20000));
    return s;
}

// Sizes of the real package: ~30k stroke prefixes, 8k radicals and codes.
void Generate(Tables& t) {
    QStringList strokes, components, radicals, codes, follow, syllables, characters;
    for (int i = 0; i < 30000; ++i) {
        const QString key = QString::number(11111 + i * 7)
                                .replace('0', '1')
                                .replace('6', '2')
                                .replace('7', '3')
                                .replace('8', '4')
                                .replace('9', '5');
        strokes.append(key + '=' + Cjk(1 + (i * 37) % 600, i));
        components.append(key + '=' + Cjk(1 + i % 40, i + 7));
    }
    for (int i = 0; i < 8000; ++i) {
        radicals.append(Cjk(1, i) + '=' + Cjk(1 + (i * 13) % 300, i));
        codes.append(QString::number(1000 + i) + '=' + Cjk(1 + i % 30, i));
        follow.append(Cjk(1, i) + '=' + Cjk(1 + i % 80, i + 3));
    }
    for (int i = 0; i < 411; ++i) {
        syllables.append(QStringLiteral("zhuang"));
        characters.append(Cjk(1 + (i * 11) % 200, i));
    }
    t.StrokeCharacters->setText(strokes.join('\n'));
    t.StrokeComponents->setText(components.join('\n'));
    t.RadicalCharacters->setText(radicals.join('\n'));
    t.FourCornerCharacters->setText(codes.join('\n'));
    t.FollowUpCharacters->setText(follow.join('\n'));
    t.PinyinSyllables->setText(syllables.join('\n'));
    t.SyllableCharacters->setText(characters.join('\n'));
    QStringList groups(11, Cjk(200, 100));
    t.RadicalGroups->setText(groups.join('\n'));
    t.LanguageNames = QStringLiteral("英语");
    t.LanguageAlphabets->setText(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
}

Tables& SharedTables() {
    static Tables tables = [] {
        Tables t;
        t.create();
        const QString path = qEnvironmentVariable("LANMO_LOOKUP_PACKAGE");
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
            lanmo::dictionary::LoadPackage(file.readAll(),
                                           QString::fromUtf8(lanmo::config::kPackagePassword), t);
            std::fprintf(stderr, "tables from %s\n", qPrintable(path));
        } else {
            Generate(t);
            std::fprintf(stderr, "tables generated (no package)\n");
        }
        return t;
    }();
    return tables;
}

// The name whose value is longest: the fullest page to slice.
QString LongestName(const NameValueList& list, bool digitsOnly = false) {
    QString best;
    qsizetype length = -1;
    for (int i = 0; i < list.count(); ++i) {
        const QStringView name = list.nameAt(i);
        if (name.isEmpty() || (digitsOnly && name.toString().toInt() <= 0))
            continue;
        if (list.valueAt(i).size() > length && list.value(name).size() == list.valueAt(i).size()) {
            length = list.valueAt(i).size();
            best = name.toString();
        }
    }
    return best;
}

struct Session {
    NullOutput output;
    LookupPanel panel{SharedTables(), output};
    Session(InputMode mode) {
        panel.DictionaryLoaded();
        panel.SwitchIME(kStrokeMode);
        if (mode != kStrokeMode)
            panel.SwitchIME(mode);
    }
};

void Require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// Mode 0: the previous-page marker on page 0 redraws the strokes' candidates.
void Refill_Mode0_Strokes(benchmark::State& state) {
    Session s(kStrokeMode);
    const QString key = LongestName(*SharedTables().StrokeCharacters, true);
    for (const QChar d : key)
        s.panel.StrokeButtonClick(d.unicode() - u'0');
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no stroke candidates");
    for (auto _ : state)
        s.panel.ClickCandidateCell(5, 4);
    state.SetLabel(key.toStdString());
}

void Lookup_Mode0_Strokes(benchmark::State& state) {
    const NameValueList& t = *SharedTables().StrokeCharacters;
    const QString key = LongestName(t, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.value(key));
}

// Mode 0 key grid: the components of the strokes.
void Refill_Mode0_Components(benchmark::State& state) {
    Session s(kStrokeMode);
    const QString key = LongestName(*SharedTables().StrokeComponents, true);
    for (const QChar d : key)
        s.panel.StrokeButtonClick(d.unicode() - u'0');
    Require(!s.panel.keyGrid().cell(0, 0).isEmpty(), "no components");
    for (auto _ : state)
        s.panel.ClickKeyCell(3, 4);
}

void Lookup_Mode0_Components(benchmark::State& state) {
    const NameValueList& t = *SharedTables().StrokeComponents;
    const QString key = LongestName(t, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.value(key));
}

// Mode 1: the radical's characters.
void Refill_Mode1_Radical(benchmark::State& state) {
    Session s(kRadicalMode);
    s.panel.RadicalGroupListClick(0);
    const QString radical = s.panel.keyGrid().cell(0, 0);
    s.panel.ClickKeyCell(0, 0);
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no radical candidates");
    for (auto _ : state)
        s.panel.ClickCandidateCell(5, 4);
    state.SetLabel(radical.toStdString());
}

void Lookup_Mode1_Radical(benchmark::State& state) {
    Session s(kRadicalMode);
    s.panel.RadicalGroupListClick(0);
    const QString radical = s.panel.keyGrid().cell(0, 0);
    const NameValueList& t = *SharedTables().RadicalCharacters;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.value(radical));
}

// Mode 2: the syllable view of "z" (37 syllables), then a syllable's page.
void Refill_Mode2_SyllableView(benchmark::State& state) {
    Session s(kPinyinMode);
    for (auto _ : state)
        s.panel.ClickKeyCell(4, 2);
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no syllable view");
}

void Refill_Mode2_Syllable(benchmark::State& state) {
    Session s(kPinyinMode);
    s.panel.ClickKeyCell(4, 2);
    s.panel.ClickCandidateCell(0, 0);
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no syllable candidates");
    for (auto _ : state)
        s.panel.ClickCandidateCell(5, 4);
}

void Lookup_Mode2_Syllable(benchmark::State& state) {
    const auto& t = *SharedTables().SyllableCharacters;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.line(374));
}

// Mode 3: the characters of the code typed so far.
void Refill_Mode3_Code(benchmark::State& state) {
    Session s(kFourCornerMode);
    const QString key = LongestName(*SharedTables().FourCornerCharacters, true);
    // Digits 1 to 6 lie in row 0 of the keypad, 7, 8, 9, 0 in row 2.
    const QString row0 = QStringLiteral("123456"), row2 = QStringLiteral("7890");
    for (const QChar d : key) {
        if (row0.contains(d))
            s.panel.ClickKeyCell(0, int(row0.indexOf(d)));
        else if (row2.contains(d))
            s.panel.ClickKeyCell(2, int(row2.indexOf(d)));
    }
    Require(s.panel.state().FourCornerCode == key, "code not typed");
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no four-corner candidates");
    for (auto _ : state)
        s.panel.ClickCandidateCell(5, 4);
    state.SetLabel(key.toStdString());
}

void Lookup_Mode3_Code(benchmark::State& state) {
    const NameValueList& t = *SharedTables().FourCornerCharacters;
    const QString key = LongestName(t, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.value(key));
}

// Mode 4: a whole alphabet into the wide grid.
void Refill_Mode4_Table(benchmark::State& state) {
    Session s(kCharacterMode);
    for (auto _ : state)
        s.panel.LanguageListClick(0);
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no alphabet");
}

void Lookup_Mode4_Table(benchmark::State& state) {
    const auto& t = *SharedTables().LanguageAlphabets;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.line(0));
}

// Mode 5: a recognition result, then the follow-up list after a commit.
void Refill_Mode5_Result(benchmark::State& state) {
    Session s(kHandwritingMode);
    const QString result = QStringLiteral("中申由甲电田里虫果回");
    for (auto _ : state)
        s.panel.HandwritingResult(result);
}

void Refill_Mode5_FollowUp(benchmark::State& state) {
    Session s(kHandwritingMode);
    const QString chosen = LongestName(*SharedTables().FollowUpCharacters).left(1);
    s.panel.HandwritingResult(chosen);
    s.panel.ClickCandidateCell(0, 0);
    Require(!s.panel.candidateGrid().cell(0, 0).isEmpty(), "no follow-up list");
    for (auto _ : state)
        s.panel.ClickCandidateCell(5, 4);
    state.SetLabel(chosen.toStdString());
}

void Lookup_Mode5_FollowUp(benchmark::State& state) {
    const NameValueList& t = *SharedTables().FollowUpCharacters;
    const QString chosen = LongestName(t).left(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.value(chosen));
}

BENCHMARK(Refill_Mode0_Strokes);
BENCHMARK(Lookup_Mode0_Strokes);
BENCHMARK(Refill_Mode0_Components);
BENCHMARK(Lookup_Mode0_Components);
BENCHMARK(Refill_Mode1_Radical);
BENCHMARK(Lookup_Mode1_Radical);
BENCHMARK(Refill_Mode2_SyllableView);
BENCHMARK(Refill_Mode2_Syllable);
BENCHMARK(Lookup_Mode2_Syllable);
BENCHMARK(Refill_Mode3_Code);
BENCHMARK(Lookup_Mode3_Code);
BENCHMARK(Refill_Mode4_Table);
BENCHMARK(Lookup_Mode4_Table);
BENCHMARK(Refill_Mode5_Result);
BENCHMARK(Refill_Mode5_FollowUp);
BENCHMARK(Lookup_Mode5_FollowUp);

} // namespace

BENCHMARK_MAIN();
