#include "lookup/change_scope.h"
#include "lookup/lookup_panel.h"

namespace lanmo::lookup {
namespace {

// Radio-group toggle: pressing a button releases its partner; pressing a
// pressed button releases it, so both can be up.
void Toggle(DropDown& clicked, DropDown& partner) {
    clicked.down = !clicked.down;
    if (clicked.down)
        partner.down = false;
}

} // namespace

bool LookupPanel::IfListFull(bool down) const {
    return down && !remainders_.items.isEmpty();
}

// Evaluates every rule that reads from the notified part: a button sets its
// list's visibility, a list sets its button's pressed state. The remaining-
// strokes list opens only when it has items.
void LookupPanel::Notify(ListPart part) {
    switch (part) {
    case ListPart::RadicalGroupButton:
        radicalGroups_.listVisible = radicalGroups_.down;
        break;
    case ListPart::RemainderButton:
        remainders_.listVisible = IfListFull(remainders_.down);
        break;
    case ListPart::RadicalGroupList:
        radicalGroups_.down = radicalGroups_.listVisible;
        break;
    case ListPart::RemainderList:
        remainders_.down = remainders_.listVisible;
        break;
    case ListPart::SpecialCharButton:
        specialChars_.listVisible = specialChars_.down;
        break;
    case ListPart::LanguageButton:
        languages_.listVisible = languages_.down;
        break;
    case ListPart::SpecialCharList:
        specialChars_.down = specialChars_.listVisible;
        break;
    case ListPart::LanguageList:
        languages_.down = languages_.listVisible;
        break;
    }
}

void LookupPanel::NotifyRadicalGroup(ListPart clicked) {
    Notify(clicked);
    Notify(ListPart::RadicalGroupButton);
    Notify(ListPart::RemainderButton);
    Notify(ListPart::RadicalGroupList);
    Notify(ListPart::RemainderList);
}

void LookupPanel::NotifyCharacterGroup(ListPart clicked) {
    Notify(clicked);
    Notify(ListPart::SpecialCharButton);
    Notify(ListPart::LanguageButton);
    Notify(ListPart::SpecialCharList);
    Notify(ListPart::LanguageList);
}

void LookupPanel::CloseList(ListPart list) {
    switch (list) {
    case ListPart::RadicalGroupList:
        radicalGroups_.listVisible = false;
        break;
    case ListPart::RemainderList:
        remainders_.listVisible = false;
        break;
    case ListPart::SpecialCharList:
        specialChars_.listVisible = false;
        break;
    case ListPart::LanguageList:
        languages_.listVisible = false;
        break;
    default:
        return;
    }
    NotifyCharacterGroup(list);
}

void LookupPanel::RadicalGroupButtonClick() {
    ChangeScope scope(*this);
    Toggle(radicalGroups_, remainders_);
    NotifyRadicalGroup(ListPart::RadicalGroupButton);
}

void LookupPanel::RemainderButtonClick() {
    ChangeScope scope(*this);
    Toggle(remainders_, radicalGroups_);
    NotifyRadicalGroup(ListPart::RemainderButton);
}

void LookupPanel::SpecialCharButtonClick() {
    ChangeScope scope(*this);
    Toggle(specialChars_, languages_);
    NotifyCharacterGroup(ListPart::SpecialCharButton);
}

void LookupPanel::LanguageButtonClick() {
    ChangeScope scope(*this);
    Toggle(languages_, specialChars_);
    NotifyCharacterGroup(ListPart::LanguageButton);
}

} // namespace lanmo::lookup
