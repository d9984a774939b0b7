#pragma once

#include <cstddef>

namespace lanmo::platform {

// Asks for huge pages over the whole huge pages that [begin, begin + bytes)
// covers. Meant for buffers of megabytes about to be written in full: one
// fault per two megabytes instead of one per four kilobytes, which is most
// of the cost of filling fresh memory. Only a hint; ignored where the system
// has no such pages.
void PreferHugePages(const void* begin, std::size_t bytes);
// Withdraws that request once a short-lived buffer is full, so that the
// memory, freed and reused for small things later, does not grow back into
// huge pages.
void ForgoHugePages(const void* begin, std::size_t bytes);

// Drops the whole pages of read-only data mapped from a file, such as a
// resource inside the executable that has been read once: they leave the
// resident set and would be read again from the file if ever touched.
void ReleaseMappedPages(const void* begin, std::size_t bytes);

// Gives the memory the allocator holds free back to the system, after a
// burst of large buffers (unpacking the dictionary).
void ReturnFreedMemory();

} // namespace lanmo::platform
