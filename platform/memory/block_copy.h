#pragma once
// Copies of whole blocks (a frame's state, rows of pixels) through our own vector loop.
// glibc's memcpy moves a large block with `rep movsb`, which on some processors runs
// thirty times slower when the two blocks sit at certain distances from each other (a
// 12.6 KB copy takes 0.14 us or 4-5 us by where the heap put the buffers); this loop
// takes the same time at every offset.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace memory {

// `n` bytes from `from` to `to`; the two must not overlap.
void CopyBlock(void* to, const void* from, size_t n);

// `to` made a copy of `from`: of the same length (a frame's blocks keep theirs) by CopyBlock,
// else by the vector's own copy.
template <class T>
void CopyVector(std::vector<T>& to, const std::vector<T>& from) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (to.size() != from.size()) {
    to = from;
    return;
  }
  CopyBlock(to.data(), from.data(), from.size() * sizeof(T));
}

// The loop in use ("avx512", "avx2", "sse2" or "memcpy"), for the benches.
std::string CopyKernelName();

}  // namespace memory
