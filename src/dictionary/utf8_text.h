#pragma once

#include <QByteArrayView>
#include <QString>

namespace lanmo::dictionary {

// UTF-8 to UTF-16 as QString::fromUtf8 does it (bad bytes become U+FFFD),
// except that a leading byte-order mark is text like any other; sized
// exactly, with large texts written into huge pages.
QString DecodeUtf8(QByteArrayView bytes);

} // namespace lanmo::dictionary
