#pragma once
// A list of at most N values held inside its component: no heap block, no
// pointer. Its bytes are its items, then the count and a zero word, with no
// padding between, so a component made of such lists and plain fields streams,
// copies and hashes as one block. Places past the count stay zeroed.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/sim/state_stream.h"

namespace sim {

template <class T, size_t N>
struct FixedList {
  static_assert(std::is_trivially_copyable_v<T> && N > 0 && N <= 1024);
  std::array<T, N> Items{};
  int32_t Length = 0;  // what was read is checked against N before it is used
  int32_t Unused = 0;  // keeps the list free of padding after 8-byte items

  static constexpr int32_t Capacity() { return static_cast<int32_t>(N); }
  int32_t Count() const { return Length; }
  bool Empty() const { return Length == 0; }
  bool Full() const { return Length >= Capacity(); }
  const T& operator[](int32_t i) const { return Items[static_cast<size_t>(i)]; }
  T& operator[](int32_t i) { return Items[static_cast<size_t>(i)]; }
  const T* data() const { return Items.data(); }
  size_t size() const { return static_cast<size_t>(Length); }
  const T* begin() const { return Items.data(); }
  const T* end() const { return Items.data() + Length; }
  // False (and nothing stored) when the list is full.
  bool Add(const T& value) {
    if (Full()) return false;
    Items[static_cast<size_t>(Length++)] = value;
    return true;
  }
  void Clear() { *this = FixedList{}; }
};

// Every place in field order, then the count: the list's own bytes. Reading
// refuses a count outside 0..N and anything stored past the count.
template <class T, size_t N>
void Serialize(StateStream& s, FixedList<T, N>& list) {
  for (T& item : list.Items) {
    if constexpr (requires { s.Serialize(item); }) s.Serialize(item);
    else Serialize(s, item);
  }
  s.Serialize(list.Length);
  s.Serialize(list.Unused);
  if (!s.Reading() || !s.Ok()) return;
  if (list.Length < 0 || list.Length > FixedList<T, N>::Capacity() || list.Unused != 0) {
    s.Fail("list of " + std::to_string(list.Length) + " items (room for " + std::to_string(N) + ")");
    list = {};
    return;
  }
  const FixedList<T, N> zero{};
  for (size_t i = static_cast<size_t>(list.Length); i < N; ++i) {
    if (std::memcmp(&list.Items[i], &zero.Items[i], sizeof(T)) != 0) {
      s.Fail("list holds an item past its count " + std::to_string(list.Length));
      list = {};
      return;
    }
  }
}

}  // namespace sim
