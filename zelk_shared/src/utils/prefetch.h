#pragma once
// Starts reading memory that is about to be used, so that the reads of a run of independent
// lookups wait together instead of one after the other. Written as an instruction the compiler
// keeps: GCC drops a __builtin_prefetch made under a condition inside a loop as dead code.
// Any address will do, null included: a prefetch never faults, and the address is not
// dereferenced here.

inline void prefetchForRead(const void *address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(address);
#endif
}
