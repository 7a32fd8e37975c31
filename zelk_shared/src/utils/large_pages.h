#pragma once
// Large blocks filled at once (the hundred thousand records of a fleet's export, tens of
// megabytes) are better backed by large pages where the system grants them on request: filling
// the block then takes a few faults instead of thousands, and walking it later misses the
// address cache far less. Only advice: where it is not granted, nothing changes.

#include <cstddef>

// The part of [data, data + bytes) made of whole large pages is asked to be backed by them.
// Blocks smaller than a few large pages are left alone. Call before filling the block.
void adviseLargePages(const void *data, std::size_t bytes);
