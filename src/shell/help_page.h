#pragma once

#include <QString>

namespace lanmo::shell {

// A folder only this user can write to: the session's runtime folder, else
// the user's cache folder. Files that the program later opens in a browser
// must not be plantable by other local users, as in a shared temporary folder.
QString PrivateTempFolder();

// Writes the resource ":/<name>" to <private folder>/<name>.<extension>
// unless that file exists and overwrite is false; returns the path, or empty
// when the resource holds nothing. A missing resource throws.
QString ExtractResourceToTemp(const QString& name, const QString& extension, bool overwrite,
                              const QString& folder = PrivateTempFolder());

} // namespace lanmo::shell
