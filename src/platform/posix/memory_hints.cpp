#include "platform/memory_hints.h"

#include <cstdint>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lanmo::platform {
namespace {

#ifdef __linux__
// The size of a transparent huge page on x86-64 and most arm64 kernels.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Applies advice to the whole pages of size `page` inside the range.
void advise(const void* begin, std::size_t bytes, std::uintptr_t page, int advice) {
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + bytes) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}
#endif

} // namespace

void PreferHugePages([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    advise(begin, bytes, kHugePage, MADV_HUGEPAGE);
#endif
}

void ForgoHugePages([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_NOHUGEPAGE)
    advise(begin, bytes, kHugePage, MADV_NOHUGEPAGE);
#endif
}

void ReleaseMappedPages([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    advise(begin, bytes, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), MADV_DONTNEED);
#endif
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace lanmo::platform
