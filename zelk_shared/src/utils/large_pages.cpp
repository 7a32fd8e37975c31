/*
 * Shrinks the block to whole 2 MiB pages and passes that range to madvise, leaving out memory
 * shared with neighbours.
 */
#include "utils/large_pages.h"

#include <QtGlobal>

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

void adviseLargePages(const void *data, std::size_t bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;
    if (!data || bytes < 4 * largePage)
        return;
    const auto start = std::uintptr_t(data);
    // The start rounds up, the end down: 9 MiB starting at 1 MiB gives 2 to 10 MiB.
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(largePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE); // advice: a refusal changes nothing
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
