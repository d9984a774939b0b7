#pragma once

#include <QString>

namespace lanmo::lookup {

// Where a committed candidate goes: the text output to the target window and
// the last-choice label. The panel implements it.
class ChoiceOutput {
public:
    virtual ~ChoiceOutput() = default;
    virtual void SendTextToTarget(const QString& text) = 0;
    virtual void SetLastChoice(const QString& text) = 0;
};

} // namespace lanmo::lookup
