#include "platform/memory_hints.h"

#include <malloc.h>

namespace lanmo::platform {

// Windows has no advice for huge pages on ordinary memory, and unmaps a
// resource's pages by itself under pressure.
void PreferHugePages(const void*, std::size_t) {}
void ForgoHugePages(const void*, std::size_t) {}
void ReleaseMappedPages(const void*, std::size_t) {}

void ReturnFreedMemory() {
    _heapmin();
}

} // namespace lanmo::platform
