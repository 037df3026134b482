/*
 * Wraps an nlohmann ordered_json tree in small handles: root_ shares ownership of the whole tree,
 * and node_ points at the value in it that the handle stands for. Stepping to a child makes
 * another handle on the same tree, so nothing is copied and the child keeps the tree alive.
 * Writing goes through Mutable(), which first gives the handle a tree of its own when it needs
 * one. Typed reads return nothing when the value does not fit.
 */
#include "platform/http/json_node.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace http {
namespace {

// One shared null value that null handles point at, so reads can follow node_ without testing it.
const JSONNode::Json& NullJson() {
  static const JSONNode::Json null;
  return null;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12" gives 12, while "12abc" stops at the "a" and gives
  // nothing, as does a number too large for the type.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also accepts "inf" and "nan", which JSON cannot hold as numbers, hence the isfinite
  // test.
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A float widened to double carries noise digits (0.1f -> 0.10000000149...);
// going through its shortest float text keeps what the caller meant.
double WidenFloat(float value) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  // Infinity and NaN come back empty from ParseDecimal, so they fall back to plain widening.
  return ParseDecimal(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer))).value_or(value);
}

// Whether the text nests objects and arrays deeper than `limit`; texts inside
// strings do not count. One pass, no recursion.
bool NestsDeeperThan(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 2, "[[" passes and the third bracket of "[[[" returns true.
      if (++depth > limit) return true;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored, which keeps the unsigned counter from
      // wrapping; the parser rejects such text later.
      --depth;
    }
  }
  return false;
}

}  // namespace

// A null handle owns no tree; Mutable() makes one at the first write.
JSONNode::JSONNode() : root_(nullptr), node_(&NullJson()) {}
JSONNode::JSONNode(std::nullptr_t) : JSONNode() {}
JSONNode::JSONNode(Json value) : root_(std::make_shared<Json>(std::move(value))), node_(root_.get()) {}
// A null pointer becomes an empty string, not a null node. Without this overload a string literal
// would convert to bool.
JSONNode::JSONNode(const char* text) : JSONNode(Json(std::string(text ? text : ""))) {}
JSONNode::JSONNode(std::string text) : JSONNode(Json(std::move(text))) {}
JSONNode::JSONNode(std::string_view text) : JSONNode(Json(std::string(text))) {}
JSONNode::JSONNode(bool flag) : JSONNode(Json(flag)) {}
JSONNode::JSONNode(int value) : JSONNode(Json(static_cast<std::int64_t>(value))) {}
JSONNode::JSONNode(long value) : JSONNode(Json(static_cast<std::int64_t>(value))) {}
JSONNode::JSONNode(long long value) : JSONNode(Json(static_cast<std::int64_t>(value))) {}
JSONNode::JSONNode(unsigned value) : JSONNode(Json(static_cast<std::uint64_t>(value))) {}
JSONNode::JSONNode(unsigned long value) : JSONNode(Json(static_cast<std::uint64_t>(value))) {}
JSONNode::JSONNode(unsigned long long value) : JSONNode(Json(static_cast<std::uint64_t>(value))) {}
JSONNode::JSONNode(float value) : JSONNode(Json(WidenFloat(value))) {}
JSONNode::JSONNode(double value) : JSONNode(Json(value)) {}

JSONNode JSONNode::MakeObject() { return JSONNode(Json::object()); }
JSONNode JSONNode::MakeArray() { return JSONNode(Json::array()); }

std::optional<JSONNode> JSONNode::Parse(std::string_view text, std::string* error, std::size_t maxDepth) {
  // Checked on the raw text, before any tree is built from it.
  if (NestsDeeperThan(text, maxDepth)) {
    if (error) *error = "JSON text nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    if (error && text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      *error = "empty JSON text";
    } else if (error) {
      // Where the parser stopped, but not its message: that quotes the bytes
      // it last read, and the text may carry a token or personal data.
      *error = "malformed JSON text";
      try {
        // The first parse reports only that it failed, so the text is parsed again with exceptions
        // on to learn the position. This costs a second pass only on failure, and only when the
        // caller asked for a reason.
        [[maybe_unused]] const Json again = Json::parse(text.begin(), text.end());
      } catch (const Json::parse_error& e) {
        *error = "malformed JSON text at byte " + std::to_string(e.byte);
      } catch (const std::exception&) {
      }
    }
    return std::nullopt;
  }
  return JSONNode(std::move(parsed));
}

JSONNode::Type JSONNode::GetType() const {
  switch (node_->type()) {
    case Json::value_t::object: return Type::Object;
    case Json::value_t::array: return Type::Array;
    case Json::value_t::string: return Type::String;
    case Json::value_t::boolean: return Type::Bool;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return Type::Number;
    default: return Type::Null;
  }
}

// nlohmann counts unsigned values as integers here too; 3 is an integer, 3.0 is a float and is
// not.
bool JSONNode::IsInteger() const { return node_->is_number_integer(); }

std::string_view JSONNode::TypeName(Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Object: return "object";
    case Type::Array: return "array";
    case Type::String: return "string";
    case Type::Number: return "number";
    case Type::Bool: return "flag";
  }
  return "?";
}

JSONNode JSONNode::operator[](std::string_view key) const {
  if (!node_->is_object()) return JSONNode();
  auto it = node_->find(key);
  if (it == node_->end()) return JSONNode();
  // Passing root_ along keeps the tree alive even if the parent handle goes away first.
  return JSONNode(root_, &*it);
}

JSONNode JSONNode::operator[](std::size_t index) const {
  if (!node_->is_array() || index >= node_->size()) return JSONNode();
  return JSONNode(root_, &(*node_)[index]);
}

bool JSONNode::Has(std::string_view key) const {
  return node_->is_object() && node_->find(key) != node_->end();
}

std::size_t JSONNode::Count() const {
  // The type test matters because nlohmann gives a size of 1 for a string, number or flag.
  return node_->is_object() || node_->is_array() ? node_->size() : 0;
}

std::vector<std::string> JSONNode::Keys() const {
  std::vector<std::string> keys;
  if (node_->is_object())
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<JSONNode> JSONNode::Items() const {
  std::vector<JSONNode> items;
  if (node_->is_object() || node_->is_array())
    for (const auto& item : *node_) items.push_back(JSONNode(root_, &item));
  return items;
}

std::string JSONNode::Value() const {
  switch (node_->type()) {
    case Json::value_t::string: return node_->get_ref<const std::string&>();
    case Json::value_t::null:
    case Json::value_t::discarded: return "";
    default: return ToString();
  }
}

std::optional<std::int64_t> JSONNode::AsInt64() const {
  // is_number_integer() is also true for unsigned values, which need the range check below.
  if (node_->is_number_integer() && !node_->is_number_unsigned()) return node_->get<std::int64_t>();
  if (node_->is_number_unsigned()) {
    const auto value = node_->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  std::optional<double> decimal;
  if (node_->is_number_float()) decimal = node_->get<double>();
  if (node_->is_string()) {
    const std::string_view text = Trim(node_->get_ref<const std::string&>());
    // Whole numbers are tried first because a double cannot hold every 64-bit integer exactly:
    // "9007199254740993" would lose its last digit.
    if (auto whole = ParseWhole<std::int64_t>(text)) return whole;
    // "3.0" fails as a whole number but reads as 3 through this path. The bounds of 9.2e18 below
    // lie just inside the 64-bit range, so the cast cannot overflow.
    decimal = ParseDecimal(text);
  }
  // A decimal reads as a whole number only when it is one ("3.0", not "2.5").
  if (decimal && std::trunc(*decimal) == *decimal && *decimal >= -9.2e18 && *decimal <= 9.2e18)
    return static_cast<std::int64_t>(*decimal);
  return std::nullopt;
}

std::optional<std::int32_t> JSONNode::AsInt() const {
  auto value = AsInt64();
  // 2147483647 passes and 2147483648 gives nothing, rather than wrapping to a negative number.
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<double> JSONNode::AsDouble() const {
  // Integers beyond 2^53 may be rounded here; AsInt64() keeps them exact.
  if (node_->is_number()) return node_->get<double>();
  if (node_->is_string()) return ParseDecimal(Trim(node_->get_ref<const std::string&>()));
  return std::nullopt;
}

std::optional<bool> JSONNode::AsBool() const {
  if (node_->is_boolean()) return node_->get<bool>();
  if (node_->is_string()) {
    const std::string_view text = Trim(node_->get_ref<const std::string&>());
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
  }
  // AsInt64() gives nothing for an unsigned value above its range; such a value is not zero, so it
  // counts as true. Floats are not read as flags.
  if (node_->is_number_integer()) return AsInt64().value_or(1) != 0;
  return std::nullopt;
}

JSONNode::Json& JSONNode::Mutable() {
  // The handle may write in place only when it is the sole owner and stands at the root. A null
  // handle, a shared tree or a child gets a copy, so a write through node["a"] never changes node.
  if (!root_ || root_.use_count() > 1 || node_ != root_.get()) {
    // The copy is complete before the old root_ is released, so node_ stays valid while it is
    // read.
    root_ = std::make_shared<Json>(*node_);
    node_ = root_.get();
  }
  return *root_;
}

JSONNode& JSONNode::Set(std::string_view key, JSONNode value) {
  Json& self = Mutable();
  // Any value that is not an object, an array or text included, is discarded here and replaced by
  // an empty object.
  if (!self.is_object()) self = Json::object();
  // Adding a node to itself works: the value parameter shares the tree, so Mutable() has already
  // moved this handle to a copy and the value still reads the old one.
  self[std::string(key)] = value.Raw();
  return *this;
}

JSONNode& JSONNode::Add(JSONNode value) {
  Json& self = Mutable();
  // As in Set(), a value of another type is lost and an empty array takes its place.
  if (!self.is_array()) self = Json::array();
  self.push_back(value.Raw());
  return *this;
}

std::string JSONNode::ToString(int indent) const {
  // nlohmann's default handler would throw on invalid UTF-8; replace writes U+FFFD instead. A
  // negative indent gives the compact form.
  return node_->dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace http
