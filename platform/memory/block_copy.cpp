/*
 * Copies blocks with the widest vector loop the processor supports. CopyBlock hands short lengths
 * to memcpy and the rest to the kernel that Best picks on first use and keeps. The kernels share
 * one plan: load the first and last vector, store aligned vectors between them, then store those
 * two unaligned over the ragged ends. They rely on CopyBlock's least length of 256 and have no
 * check of their own for shorter blocks.
 */
#include "platform/memory/block_copy.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DF_COPY_X86 1
#endif

namespace memory {
namespace {

// Short copies are memcpy's own small-size path, which has no such slow case.
constexpr size_t kLeastVectorCopy = 256;

using Kernel = void (*)(unsigned char* to, const unsigned char* from, size_t n);

#ifdef DF_COPY_X86
// Stores aligned to the vector (the first one unaligned, overlapping), loads as they fall,
// four vectors a turn; the last vector is an unaligned store ending at the last byte.
void Sse2Copy(unsigned char* to, const unsigned char* from, size_t n) {
  // Needs n of at least 16, as does the tail, or the load would reach outside the block.
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
  // 1 to 16 bytes to the next aligned address, all covered by the head vector. A target 5 past a
  // boundary gives 11; one already aligned gives 16, not 0.
  const size_t skip = 16 - (reinterpret_cast<uintptr_t>(to) & 15);
  size_t i = skip;
  // With n = 300 and skip 11, i goes 11, 75, 139, 203, 267 and stops, as 267 + 64 is past the end.
  // The next loop takes it to 283 and 299, and the tail, bytes 284 to 299, brings the last one.
  for (; i + 64 <= n; i += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
  }
  for (; i + 16 <= n; i += 16)
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  // Head and tail overlap bytes already stored, with the same values, so no byte-by-byte loop is
  // needed at either end.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), head);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), tail);
}

// The attribute allows AVX2 in this function alone, so the rest of the file still runs on
// processors without it. Call it only after the check in Best.
__attribute__((target("avx2"))) void Avx2Copy(unsigned char* to, const unsigned char* from, size_t n) {
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n - 32));
  const size_t skip = 32 - (reinterpret_cast<uintptr_t>(to) & 31);
  size_t i = skip;
  // With n = 300 and a target 10 past a boundary, skip is 22 and i goes 22, 150, 278. No whole
  // vector fits after that, and the tail stores bytes 268 to 299.
  for (; i + 128 <= n; i += 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 96));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 32), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 64), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 96), d);
  }
  for (; i + 32 <= n; i += 32)
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), head);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - 32), tail);
}

// The same with whole cache lines: one aligned store a line.
__attribute__((target("avx512f"))) void Avx512Copy(unsigned char* to, const unsigned char* from, size_t n) {
  const __m512i head = _mm512_loadu_si512(from);
  const __m512i tail = _mm512_loadu_si512(from + n - 64);
  // Up to 64 bytes. With n = 256 and an aligned target, i starts at 64, the loop of four is passed
  // over and the single stores take 64, 128 and 192.
  const size_t skip = 64 - (reinterpret_cast<uintptr_t>(to) & 63);
  size_t i = skip;
  for (; i + 256 <= n; i += 256) {
    const __m512i a = _mm512_loadu_si512(from + i);
    const __m512i b = _mm512_loadu_si512(from + i + 64);
    const __m512i c = _mm512_loadu_si512(from + i + 128);
    const __m512i d = _mm512_loadu_si512(from + i + 192);
    _mm512_store_si512(to + i, a);
    _mm512_store_si512(to + i + 64, b);
    _mm512_store_si512(to + i + 128, c);
    _mm512_store_si512(to + i + 192, d);
  }
  for (; i + 64 <= n; i += 64) _mm512_store_si512(to + i, _mm512_loadu_si512(from + i));
  _mm512_storeu_si512(to, head);
  _mm512_storeu_si512(to + n - 64, tail);
}
#else
// Gives memcpy the Kernel signature, since its own return type does not fit.
void LibraryCopy(unsigned char* to, const unsigned char* from, size_t n) { std::memcpy(to, from, n); }
#endif

struct Chosen {
  Kernel kernel;
  const char* name;
};

// The static is set up once even when several threads make the first copy together.
const Chosen& Best() {
  static const Chosen chosen = [] {
#ifdef DF_COPY_X86
    __builtin_cpu_init();
    // Widest first: processors with AVX-512 also report AVX2, so the other order would never reach
    // this kernel.
    if (__builtin_cpu_supports("avx512f")) return Chosen{Avx512Copy, "avx512"};
    if (__builtin_cpu_supports("avx2")) return Chosen{Avx2Copy, "avx2"};
    return Chosen{Sse2Copy, "sse2"};
#else
    return Chosen{LibraryCopy, "memcpy"};
#endif
  }();
  return chosen;
}

}  // namespace

void CopyBlock(void* to, const void* from, size_t n) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (n < kLeastVectorCopy) {
    // An empty vector may give a null pointer, which memcpy must not be handed even for 0 bytes.
    if (n > 0) std::memcpy(out, in, n);
    return;
  }
  Best().kernel(out, in, n);
}

std::string CopyKernelName() { return Best().name; }

}  // namespace memory
