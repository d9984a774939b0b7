#pragma once

#include "character_set.h"
#include "package.h"
#include "report.h"

namespace lanmo::dictgen {

// The rules the panel relies on and the coverage the package promises; every
// breach is a failure in the report, and the coverage figures go into it.
void checkPackage(const Package& package, const CharacterSet& set, Report& report);

} // namespace lanmo::dictgen
