#pragma once
// The parsed JSON value that server answers and request bodies are read and
// written through. Objects keep their key order; looking up a missing key, or
// indexing into something that is not a container, gives a null node rather than
// failing, so chains like node["data"][0]["name"] are always safe to write.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace http {

class JSONNode {
 public:
  using Json = nlohmann::ordered_json;
  enum class Type { Null, Object, Array, String, Number, Bool };

  JSONNode();  // null
  JSONNode(std::nullptr_t);
  JSONNode(const char* text);
  JSONNode(std::string text);
  JSONNode(std::string_view text);
  JSONNode(bool flag);
  JSONNode(int value);
  JSONNode(long value);
  JSONNode(long long value);
  JSONNode(unsigned value);
  JSONNode(unsigned long value);
  JSONNode(unsigned long long value);
  JSONNode(float value);
  JSONNode(double value);
  explicit JSONNode(Json value);

  static JSONNode MakeObject();
  static JSONNode MakeArray();

  // Deepest nesting of objects and arrays a parsed text may have. Walks of a
  // parsed tree (writing it, redacting it) recurse, so the limit keeps them
  // within the stack whatever the text says.
  static constexpr std::size_t kMaxDepth = 64;

  // Parses one JSON document (object, array or scalar). Returns nothing and
  // fills `error` (when given) on malformed text, trailing garbage, empty input
  // or nesting deeper than `maxDepth`.
  static std::optional<JSONNode> Parse(std::string_view text, std::string* error = nullptr,
                                       std::size_t maxDepth = kMaxDepth);

  Type GetType() const;
  bool IsNull() const { return GetType() == Type::Null; }
  bool IsObject() const { return GetType() == Type::Object; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsString() const { return GetType() == Type::String; }
  bool IsNumber() const { return GetType() == Type::Number; }
  bool IsBool() const { return GetType() == Type::Bool; }
  bool IsInteger() const;  // a number without a fractional part as written
  static std::string_view TypeName(Type type);

  // Children. Missing keys, out-of-range indices and non-containers give null.
  JSONNode operator[](std::string_view key) const;
  JSONNode operator[](std::size_t index) const;
  JSONNode operator[](int index) const { return (*this)[static_cast<std::size_t>(index < 0 ? -1 : index)]; }
  bool Has(std::string_view key) const;
  std::size_t Count() const;  // members of an object, items of an array, else 0
  std::vector<std::string> Keys() const;  // in document order
  std::vector<JSONNode> Items() const;    // array items, or object values in order

  // Text of the value: a string as it stands, a number as decimal text ("3",
  // "2.5", exact for 64-bit integers), a flag as "true"/"false", null as "".
  // Objects and arrays give their compact JSON.
  std::string Value() const;

  // Numbers, and texts that hold a whole number / a number, read as numbers.
  std::optional<std::int64_t> AsInt64() const;
  std::optional<std::int32_t> AsInt() const;  // nothing when out of 32-bit range
  std::optional<double> AsDouble() const;
  // A flag, the texts "true"/"false"/"1"/"0", or a whole number (non-zero is true).
  std::optional<bool> AsBool() const;

  // Building. Setting a key that exists replaces its value in place; a new key
  // goes last. Setting on a null node turns it into an object (Add: an array).
  JSONNode& Set(std::string_view key, JSONNode value);
  JSONNode& Add(JSONNode value);

  // Compact JSON, or indented with `indent` spaces. Texts stay UTF-8; invalid
  // UTF-8 bytes are replaced rather than failing the whole write.
  std::string ToString(int indent = -1) const;

  const Json& Raw() const { return *node_; }

  friend bool operator==(const JSONNode& a, const JSONNode& b) { return a.Raw() == b.Raw(); }

 private:
  JSONNode(std::shared_ptr<Json> root, const Json* node) : root_(std::move(root)), node_(node) {}
  Json& Mutable();

  // Children share the parsed tree; writing through a shared node copies first.
  std::shared_ptr<Json> root_;
  const Json* node_;
};

}  // namespace http
