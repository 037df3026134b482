#pragma once
// One list of a record's fields drives its state stream, its value hash and its
// printing. A record lists its fields once, in stream order, with its hash seed:
//
//   static constexpr int32_t kHashSeed = 211;
//   template <class Self, class Field>
//   static void Fields(Self& r, Field&& field) {
//     field("TickCount", r.TickCount);
//     ...
//   }
//
// The stream takes the fields in that order; the value hash takes them in ordinal
// order of their names (h = h * 31 + hash(field) from the seed) and leaves out the
// padding, the fields named Unused; printing shows them in stream order.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sim/fixed_list.h"
#include "platform/sim/state_stream.h"
#include "simulation/state/value_hash.h"

template <class R>
concept FieldRecord = requires(R& r) {
  { R::kHashSeed } -> std::convertible_to<int32_t>;
  R::Fields(r, [](std::string_view, auto&) {});
};

namespace fields {

inline constexpr std::string_view kPadding = "Unused";
inline constexpr size_t kMaxFields = 24;

template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsFixedList : std::false_type {};
template <class T, size_t N>
struct IsFixedList<sim::FixedList<T, N>> : std::true_type {};

template <class T>
void Stream(sim::StateStream& s, T& v) {
  if constexpr (requires { s.Serialize(v); }) {
    s.Serialize(v);
  } else if constexpr (IsStdArray<T>::value) {
    for (auto& e : v) Stream(s, e);
  } else {
    Serialize(s, v);  // a record or a fixed list, found with its type
  }
}

// The record's hashed fields (its padding left out) in ordinal order of their names,
// as positions in its list; worked out once per record type.
template <FieldRecord R>
struct HashOrder {
  std::array<uint8_t, kMaxFields> at{};
  size_t count = 0;
  size_t fields = 0;

  HashOrder() {
    std::array<std::string_view, kMaxFields> names{};
    R probe{};
    R::Fields(probe, [&](std::string_view name, auto&) {
      if (fields == kMaxFields) throw std::logic_error("a record with more than kMaxFields fields");
      names[fields] = name;
      if (name != kPadding) at[count++] = static_cast<uint8_t>(fields);
      ++fields;
    });
    for (size_t i = 1; i < count; ++i)  // insertion sort: a dozen names at most
      for (size_t j = i; j > 0 && names[at[j]] < names[at[j - 1]]; --j) std::swap(at[j], at[j - 1]);
  }
};

template <class T>
void Print(std::ostream& os, const T& v);

template <class Seq>
void PrintList(std::ostream& os, const Seq& items) {
  os << '[';
  bool first = true;
  for (const auto& e : items) {
    if (!first) os << ", ";
    first = false;
    Print(os, e);
  }
  os << ']';
}

template <class T>
void Print(std::ostream& os, const T& v) {
  if constexpr (FieldRecord<T>) {
    os << '{';
    bool first = true;
    T::Fields(v, [&](std::string_view name, const auto& field) {
      if (!first) os << ", ";
      first = false;
      os << name << '=';
      Print(os, field);
    });
    os << '}';
  } else if constexpr (std::is_same_v<T, sim::Bool32>) {
    os << (v.Value ? "true" : "false");
  } else if constexpr (std::is_enum_v<T>) {
    os << static_cast<int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    os << static_cast<int64_t>(v);
  } else if constexpr (requires { v.ToString(); }) {
    os << v.ToString();
  } else if constexpr (IsStdArray<T>::value || IsFixedList<T>::value) {
    PrintList(os, v);
  } else {
    static_assert(sizeof(T) == 0, "a field type with no printing");
  }
}

}  // namespace fields

template <FieldRecord R>
void Serialize(sim::StateStream& s, R& r) {
  R::Fields(r, [&s](std::string_view, auto& field) { fields::Stream(s, field); });
}

template <FieldRecord R>
int32_t HashField(const R& r) {
  static const fields::HashOrder<R> order;
  std::array<int32_t, fields::kMaxFields> hashes{};
  size_t i = 0;
  R::Fields(r, [&](std::string_view, const auto& field) { hashes[i++] = HashField(field); });
  ValueHash h(R::kHashSeed);
  for (size_t k = 0; k < order.count; ++k) h.Add(hashes[order.at[k]]);
  return h.Value();
}

// The record as text, its fields in stream order: "{TickCount=3, ...}".
template <FieldRecord R>
std::string Describe(const R& r) {
  std::ostringstream os;
  fields::Print(os, r);
  return os.str();
}

// Test failures show records field by field.
template <FieldRecord R>
void PrintTo(const R& r, std::ostream* os) {
  fields::Print(*os, r);
}
