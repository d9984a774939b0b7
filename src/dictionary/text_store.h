#pragma once

#include "dictionary/name_value_list.h"

#include <QByteArray>

namespace lanmo::dictionary {

// The remaining-strokes values hold line breaks, so the package carries them
// as a text store (the UTF-8 texts back to back) and an index of name=length
// lines in store order. Replaces each length by its text. The lengths must be
// whole numbers of at least 1 that add up to the store's size exactly;
// anything else throws LoadError.
void JoinTextStore(NameValueList& remainders, const QByteArray& store);

} // namespace lanmo::dictionary
