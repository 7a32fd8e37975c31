#pragma once
// Starts reading memory that is about to be used, so that the reads of a run of independent
// lookups wait together instead of one after the other. Written as an instruction the compiler
// keeps: GCC drops a __builtin_prefetch made under a condition inside a loop as dead code.

inline void prefetchForRead(const void *address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char *>(address)));
#else
    __builtin_prefetch(address);
#endif
}
