#pragma once

#include <QString>

namespace lanmo::handwriting {

// The candidates of a recognition reply: the value of its first "s":" field,
// up to the next double quote, with \u escapes undone; empty if there is none.
QString ParseDrawResult(const QString& text);

} // namespace lanmo::handwriting
