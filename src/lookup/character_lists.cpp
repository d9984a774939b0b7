#include "dictionary/tables.h"
#include "lookup/change_scope.h"
#include "lookup/lookup_panel.h"
#include "lookup/table_access.h"

namespace lanmo::lookup {

// The character mode shows whole tables: the set or alphabet of the chosen
// list item, all of it, never paged.
void LookupPanel::SpecialCharListClick(int item) {
    if (item >= 0 && item < specialChars_.items.size())
        specialChars_.selected = item;
    const int selected = specialChars_.selected;
    if (selected < 0 || selected >= specialChars_.items.size())
        return;
    ChangeScope scope(*this);
    CloseList(ListPart::SpecialCharList);
    specialChars_.caption = specialChars_.items[selected];
    state_.PageText = LineOf(tables_.SpecialCharSets, selected).toString();
    ShowGrid_Zi(true);
}

void LookupPanel::LanguageListClick(int item) {
    if (item >= 0 && item < languages_.items.size())
        languages_.selected = item;
    const int selected = languages_.selected;
    if (selected < 0 || selected >= languages_.items.size())
        return;
    ChangeScope scope(*this);
    CloseList(ListPart::LanguageList);
    languages_.caption = languages_.items[selected];
    state_.PageText = LineOf(tables_.LanguageAlphabets, selected).toString();
    ShowGrid_Zi(true);
}

} // namespace lanmo::lookup
