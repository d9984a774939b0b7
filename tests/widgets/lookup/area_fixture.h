#pragma once

#include "dictionary/tables.h"
#include "dictionary/text_store.h"
#include "lookup/choice_output.h"
#include "lookup/lookup_panel.h"
#include "panel/lookup/grid_view.h"
#include "panel/lookup/lookup_area.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <memory>

namespace lanmo::panel::lookup::testing {

using namespace Qt::StringLiterals;

struct RecordingOutput : lanmo::lookup::ChoiceOutput {
    QStringList sent;
    QString lastChoice;
    void SendTextToTarget(const QString& text) override { sent.append(text); }
    void SetLastChoice(const QString& text) override { lastChoice = text; }
};

// A lookup area over small tables that read like the real ones.
class AreaFixture {
public:
    AreaFixture() {
        tables.create();
        tables.StrokeComponents->setText(u"1=一十土王\n12=口日目田"_s);
        tables.StrokeCharacters->setText(
            u"1=一二三丁七十干于下丈与万上小口山千乞川亿个么久勺丸夕凡及广亡门义之尸已弓己卫也女飞刃习叉马乡\n12=十土王丰天开井夫"_s);
        tables.RadicalCharacters->setText(u"口=叶古右号可吃吐吗吸吹\n氵=江河汁汉汗\n氵2画=汁汉"_s);
        tables.ComponentStrokeCharacters->setText(u"口3=右"_s);
        tables.FollowUpCharacters->setText(u"一=个些样起定直般切\n右=边手侧面"_s);
        QStringList groups(11, u"一丨丿丶乙亠冫冖讠二十厂匚卜冂八人亻勹儿几"_s);
        groups[3] = u"氵忄宀广门辶工土士扌艹寸廾大尢弋小口囗山巾彳彡犭夕夂饣"_s;
        tables.RadicalGroups->setText(groups.join('\n'));
        const QByteArray store = u"1画\n2画\n3画\n4画\n5画"_s.toUtf8();
        tables.RadicalRemainders->setText(u"氵="_s + QString::number(store.size()));
        dictionary::JoinTextStore(*tables.RadicalRemainders, store);
        QStringList syllables, characters;
        for (int i = 0; i < 411; ++i) {
            syllables.append(i == 235 ? u"o"_s : i == 236 ? u"ou"_s : u"zhuang"_s);
            characters.append(i == 235 ? u"哦噢"_s : i == 236 ? u"欧偶"_s : u"装庄壮"_s);
        }
        tables.PinyinSyllables->setText(syllables.join('\n'));
        tables.SyllableCharacters->setText(characters.join('\n'));
        tables.FourCornerCharacters->setText(u"1=一二三\n10=丁于"_s);
        tables.SpecialCharSetNames = u"大写数字\n箭头\n数学符号"_s;
        tables.SpecialCharSets->setText(
            u"零壹贰叁肆伍陆柒捌玖拾佰仟万亿\n←↑→↓↖↗↘↙\n±×÷∶∧∨∑∏∪∩∈∷√⊥∥∠⌒⊙∫∮≡≌≈∽∝≠≮≯≤≥∞∵∴"_s);
        tables.LanguageNames = u"英语\n希腊语\n俄语"_s;
        tables.LanguageAlphabets->setText(
            u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\nΑΒΓΔΕΖΗΘ\nАБВГДЕЁЖЗ"_s);
        panel = std::make_unique<lanmo::lookup::LookupPanel>(tables, output);
        area = std::make_unique<LookupArea>(*panel);
        panel->DictionaryLoaded();
        panel->SwitchIME(lanmo::lookup::kStrokeMode);
        area->show();
    }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void ClickCell(GridView* view, int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void ClickItem(QListWidget* list, int row) {
        const QRect item = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    dictionary::Tables tables;
    RecordingOutput output;
    std::unique_ptr<lanmo::lookup::LookupPanel> panel;
    std::unique_ptr<LookupArea> area;
};

} // namespace lanmo::panel::lookup::testing
