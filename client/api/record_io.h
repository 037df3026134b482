#pragma once
// Reading and writing of the plain records that server answers and request
// bodies are made of. A record lists its fields once, in declaration order:
//
//   template <typename V> void Visit(V& v) { v("userName", userName); v("age", age); }
//
// Reading fills the fields whose keys are present (null leaves the default),
// ignores unknown keys and fails with the field's path on a value of the wrong
// kind. Writing emits every field in declaration order.

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/http/json_node.h"

using http::JSONNode;

// Thrown by ReadRecord when an answer does not fit the record asked for.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace record_io {

struct Probe {
  template <typename F>
  void operator()(const char*, F&) {}
};

template <typename T>
concept Record = std::is_class_v<T> && requires(T& t, Probe& p) { t.Visit(p); };

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

[[noreturn]] inline void Mismatch(const std::string& path, const char* wanted, const JSONNode& node) {
  throw RecordError("field '" + path + "': expected " + wanted + ", got " +
                    std::string(JSONNode::TypeName(node.GetType())) +
                    (node.IsString() || node.IsNumber() ? " " + node.ToString() : ""));
}

template <typename T>
void Read(const JSONNode& node, T& out, const std::string& path);

template <typename T>
struct Reader {
  const JSONNode& node;
  const std::string& path;
  template <typename F>
  void operator()(const char* key, F& field) {
    const JSONNode child = node[key];
    if (child.IsNull()) return;
    Read(child, field, path.empty() ? std::string(key) : path + "." + key);
  }
};

template <typename T>
void Read(const JSONNode& node, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, JSONNode>) {
    out = node;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Numbers and flags read as their text; the server mixes the two.
    if (node.IsObject() || node.IsArray()) Mismatch(path, "text", node);
    out = node.Value();
  } else if constexpr (std::is_same_v<T, bool>) {
    auto v = node.AsBool();
    if (!v) Mismatch(path, "a flag", node);
    out = *v;
  } else if constexpr (std::is_enum_v<T>) {
    auto v = node.AsInt();
    if (!v) Mismatch(path, "a whole number", node);
    out = static_cast<T>(*v);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    auto v = node.AsInt64();
    if (!v) Mismatch(path, "a 64-bit whole number", node);
    out = *v;
  } else if constexpr (std::is_integral_v<T>) {
    auto v = node.AsInt();
    if (!v) Mismatch(path, "a whole number", node);
    out = static_cast<T>(*v);
  } else if constexpr (std::is_floating_point_v<T>) {
    auto v = node.AsDouble();
    if (!v) Mismatch(path, "a number", node);
    out = static_cast<T>(*v);
  } else if constexpr (IsVector<T>::value) {
    if (!node.IsArray()) Mismatch(path, "a list", node);
    out.clear();
    std::size_t i = 0;
    for (const JSONNode& item : node.Items()) {
      typename T::value_type value{};
      Read(item, value, path + "[" + std::to_string(i++) + "]");
      out.push_back(std::move(value));
    }
  } else {
    static_assert(Record<T>, "ReadRecord needs a record with Visit, a list, text, number or flag");
    if (!node.IsObject()) Mismatch(path.empty() ? "(answer)" : path, "an object", node);
    Reader<T> reader{node, path};
    out.Visit(reader);
  }
}

template <typename T>
JSONNode Write(const T& value);

struct Writer {
  JSONNode& out;
  template <typename F>
  void operator()(const char* key, const F& field) {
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

// Reads `node` as T; throws RecordError naming the field that did not fit.
template <typename T>
T ReadRecord(const JSONNode& node) {
  T out{};
  record_io::Read(node, out, "");
  return out;
}

// Parses `text` and reads it as T; throws RecordError when it is not JSON.
template <typename T>
T ReadRecordText(std::string_view text) {
  std::string error;
  auto node = JSONNode::Parse(text, &error);
  if (!node) throw RecordError("not JSON: " + error);
  return ReadRecord<T>(*node);
}

template <typename T>
JSONNode WriteRecord(const T& value) {
  return record_io::Write(value);
}
