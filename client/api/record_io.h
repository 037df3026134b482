#pragma once
// Reading and writing of the plain records that server answers and request
// bodies are made of. A record lists its fields once, in declaration order:
//
//   template <typename V> void Visit(V& v) { v("userName", userName); v("age", age); }
//
// Reading fills the fields whose keys are present (null leaves the default) and
// ignores unknown keys. It is lenient in what each kind accepts (numbers as
// text, flags as 0/1, any value as text); a value it still cannot read keeps the
// field's default with a warning naming the field, unless the record marks the
// field as one its callers need:
//
//   v("balance", balance, record_io::kNeeded);
//
// which fails the whole read with the field's path. Writing emits every field
// in declaration order.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/http/json_node.h"
#include "platform/log/log.h"

using http::JSONNode;

// Thrown by ReadRecord when an answer does not fit the record asked for.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace record_io {

// Whether a bad value of a field fails the read or only the field.
enum class Need { Optional, Needed };
inline constexpr Need kNeeded = Need::Needed;

struct Probe {
  template <typename F>
  void operator()(const char*, F&, Need = Need::Optional) {}
};

template <typename T>
concept Record = std::is_class_v<T> && requires(T& t, Probe& p) { t.Visit(p); };

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Names the field and the kind it holds, never its value: the text goes to the
// log, and the field may be a token or personal data.
[[noreturn]] inline void Mismatch(const std::string& path, const char* wanted, const JSONNode& node) {
  throw RecordError("field '" + path + "': expected " + wanted + ", got " + std::string(JSONNode::TypeName(node.GetType())));
}

template <typename T>
void Read(const JSONNode& node, T& out, const std::string& path, bool strict);

// A whole number, its text, or a flag as 0/1 (the server sends counters as flags).
template <typename Whole>
std::optional<Whole> WholeOf(const JSONNode& node) {
  if (node.IsBool()) return static_cast<Whole>(node.AsBool().value_or(false) ? 1 : 0);
  if constexpr (std::is_same_v<Whole, std::int64_t>) {
    return node.AsInt64();
  } else {
    return node.AsInt();
  }
}

template <typename T>
struct Reader {
  const JSONNode& node;
  const std::string& path;
  bool strict;
  template <typename F>
  void operator()(const char* key, F& field, Need need = Need::Optional) {
    const JSONNode child = node[key];
    if (child.IsNull()) return;
    const std::string at = path.empty() ? std::string(key) : path + "." + key;
    if (need == Need::Needed || strict) {
      Read(child, field, at, strict);
      return;
    }
    try {
      if constexpr (std::is_copy_assignable_v<F>) {
        F value = field;  // a field that fails halfway keeps its default whole
        Read(child, value, at, strict);
        field = std::move(value);
      } else {
        Read(child, field, at, strict);  // a view onto other fields
      }
    } catch (const RecordError& e) {
      dflog::Warning(std::string(e.what()) + " (the field keeps its default)");
    }
  }
};

template <typename T>
void Read(const JSONNode& node, T& out, const std::string& path, bool strict) {
  if constexpr (std::is_same_v<T, JSONNode>) {
    out = node;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Numbers and flags read as their text; the server mixes the two. An
    // object or list reads as its JSON text, except in a kept file.
    if (strict && (node.IsObject() || node.IsArray())) Mismatch(path, "text", node);
    out = node.Value();
  } else if constexpr (std::is_same_v<T, bool>) {
    auto v = node.AsBool();
    if (!v) Mismatch(path, "a flag", node);
    out = *v;
  } else if constexpr (std::is_enum_v<T>) {
    auto v = WholeOf<std::int32_t>(node);
    if (!v) Mismatch(path, "a whole number", node);
    out = static_cast<T>(*v);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    auto v = WholeOf<std::int64_t>(node);
    if (!v) Mismatch(path, "a 64-bit whole number", node);
    out = *v;
  } else if constexpr (std::is_integral_v<T>) {
    auto v = WholeOf<std::int32_t>(node);
    if (!v) Mismatch(path, "a whole number", node);
    out = static_cast<T>(*v);
  } else if constexpr (std::is_floating_point_v<T>) {
    // Out of the field's range (or no number at all: NaN, infinity) is refused,
    // not narrowed to a value nobody sent.
    auto v = node.AsDouble();
    if (!v) Mismatch(path, "a number", node);
    if (!std::isfinite(*v) || std::fabs(*v) > static_cast<double>(std::numeric_limits<T>::max()))
      Mismatch(path, "a number within its range", node);
    out = static_cast<T>(*v);
  } else if constexpr (IsVector<T>::value) {
    if (!node.IsArray()) Mismatch(path, "a list", node);
    out.clear();
    std::size_t i = 0;
    for (const JSONNode& item : node.Items()) {
      typename T::value_type value{};
      Read(item, value, path + "[" + std::to_string(i++) + "]", strict);
      out.push_back(std::move(value));
    }
  } else {
    static_assert(Record<T>, "ReadRecord needs a record with Visit, a list, text, number or flag");
    if (!node.IsObject()) Mismatch(path.empty() ? "(answer)" : path, "an object", node);
    Reader<T> reader{node, path, strict};
    out.Visit(reader);
  }
}

template <typename T>
JSONNode Write(const T& value);

struct Writer {
  JSONNode& out;
  template <typename F>
  void operator()(const char* key, const F& field, Need = Need::Optional) {
    out.Set(key, Write(field));
  }
};

template <typename T>
JSONNode Write(const T& value) {
  if constexpr (std::is_same_v<T, JSONNode>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return JSONNode(static_cast<int>(value));
  } else if constexpr (IsVector<T>::value) {
    JSONNode list = JSONNode::MakeArray();
    for (const auto& item : value) list.Add(Write(item));
    return list;
  } else if constexpr (Record<T>) {
    JSONNode object = JSONNode::MakeObject();
    Writer writer{object};
    const_cast<T&>(value).Visit(writer);  // Visit only reads through the writer
    return object;
  } else {
    return JSONNode(value);
  }
}

}  // namespace record_io

// Reads `node` (a server's answer) as T, leniently; throws RecordError naming
// the field when the answer's shape or a needed field does not fit.
template <typename T>
T ReadRecord(const JSONNode& node) {
  T out{};
  record_io::Read(node, out, "", /*strict=*/false);
  return out;
}

// Parses `text` (a file the client keeps) and reads it as T. Strict: any field
// that does not fit fails the read, so that a damaged file is kept aside rather
// than read in part and written over. Throws RecordError.
template <typename T>
T ReadRecordText(std::string_view text) {
  std::string error;
  auto node = JSONNode::Parse(text, &error);
  if (!node) throw RecordError("not JSON: " + error);
  T out{};
  record_io::Read(*node, out, "", /*strict=*/true);
  return out;
}

template <typename T>
JSONNode WriteRecord(const T& value) {
  return record_io::Write(value);
}
