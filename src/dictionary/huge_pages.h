#pragma once

#include <cstddef>

namespace lanmo::dictionary {

// Asks for huge pages over the whole huge pages that [begin, begin + bytes)
// covers. Meant for buffers of megabytes about to be written in full: one
// fault per two megabytes instead of one per four kilobytes, which is most
// of the cost of filling fresh memory. Only a hint; ignored where the system
// has no such pages.
void PreferHugePages(const void* begin, std::size_t bytes);

} // namespace lanmo::dictionary
