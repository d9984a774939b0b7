#pragma once

#include "lookup/input_mode.h"

#include <QString>

#include <cstdint>

namespace lanmo::lookup {

inline constexpr std::uint16_t kNoSyllable = 0xFFFE;
inline constexpr std::uint8_t kLastPage = 255;

// The panel-wide lookup state.
struct LookupState {
    InputMode CurrentMode = kStrokeMode;
    QString StrokeKeys;
    QString ChosenComponent;
    QString RemainderChoice;
    std::uint16_t PinyinInitial = 0;
    std::uint16_t PinyinSyllable = 0;
    QString FourCornerCode;
    QString PageText;
    QString ChosenText;
    std::uint8_t KeyPage = 0;
    std::uint8_t CandidatePage = 0;
    bool KeyHasPrev = false;
    bool KeyHasNext = false;
    bool CandidateHasPrev = false;
    bool CandidateHasNext = false;
    bool FillingKeyGrid = false;
    bool FillingCandidateGrid = false;
};

// Visibility and texts of the input controls outside the grids and lists.
struct InputControls {
    bool specialCharButtonVisible = false;
    bool languageButtonVisible = false;
    bool editInputVisible = true;
    bool clearInputVisible = true;
    bool clearAllVisible = true;
    bool leftColumnVisible = true;
    bool strokeRowVisible = true;
    bool radicalRowVisible = false;
    QString editText; // the input box
};

} // namespace lanmo::lookup
