#pragma once
// How the process's allocator hands memory back.

namespace pf::memory {

// Large blocks (decoded pictures, sounds, texture pixels) are mapped one by one and go back to the
// system when freed, rather than staying in the heap as holes that only a later block of the same size
// could reuse. Called once at the start of a program, before anything large is allocated.
void returnLargeBlocks();

// Hands the free pages inside the heap back to the system: for after freeing much in small blocks
// (many small pictures and texts), which the heap would otherwise keep.
void giveBackFreed();

}  // namespace pf::memory
