#pragma once

#include "dictionary/tables.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>

namespace lanmo::dictionary {

// Unpacks the dictionary package into the tables, entry by entry in one pass:
// positions 0 to 14 have a meaning, later ones are read and ignored.
// beforeEntry(i) runs on the calling thread before entry i is parsed. Throws LoadError; tables
// filled before a failure keep their content. Entries are unpacked on up to
// lanes threads (0: the reader's default); the tables come out the same.
void LoadPackage(const QByteArray& package, const QString& password, Tables& tables,
                 const std::function<void(int)>& beforeEntry = {},
                 const std::string& libraryPath = {}, std::size_t lanes = 0);

// The installed 7-Zip library the program reads packages with.
std::string DefaultSevenZipLibrary();

} // namespace lanmo::dictionary
