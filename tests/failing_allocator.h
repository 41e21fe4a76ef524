#pragma once

// Makes this test program's allocations fail on purpose, as when the heap has no room left: from
// the moment a counter is armed, its n-th allocation throws std::bad_alloc. The replacement
// operators are in failing_allocator.cpp, out of sight of the code that calls them, so no
// inlined malloc or free is ever paired with a new-expression of that code.

// Allocations of slabs of stack nodes, which come from the nothrow operator new (node_blocks.h).
extern long slab_allocations_until_failure; // -1: never fail
// Allocations of at least one chunk of grid cells.
extern long chunk_allocations_until_failure; // -1: never fail
