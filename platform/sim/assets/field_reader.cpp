/*
 * Turns the members of one JSON object into typed simulation values and throws AssetFormatError at
 * the first one that does not fit. Lookups go through Has or Get, which note the key in used_; the
 * typed readers then convert the value, with ToInt64 as the common gate for integers. A reader for
 * a nested object extends the path in where_ but starts with its own empty used_. Each level
 * therefore needs its own RejectUnknownKeys call, made after the last read of that level.
 */
#include "platform/sim/assets/field_reader.h"

#include <limits>

namespace sim {

// Only a reference to the JSON is kept, so the parsed document must outlive this reader and the
// nested readers made from it.
FieldReader::FieldReader(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {
  // The message uses where_, because the parameter has already been moved from.
  if (!object_.is_object()) throw AssetFormatError(where_ + ": expected an object");
}

std::string FieldReader::PathOf(std::string_view key) const { return where_ + "." + std::string(key); }

void FieldReader::Fail(std::string_view key, std::string_view problem) const {
  throw AssetFormatError(PathOf(key) + ": " + std::string(problem));
}

// Asking for a key marks it as known even when it is absent. A key holding null counts as present,
// so the overloads with a fallback then fail on its type instead of using the fallback.
bool FieldReader::Has(std::string_view key) const {
  used_.emplace(key);
  return object_.contains(key);
}

const nlohmann::json& FieldReader::Get(std::string_view key) const {
  used_.emplace(key);
  const auto it = object_.find(key);
  // Fail does not return, so the iterator is valid when it is dereferenced below.
  if (it == object_.end()) Fail(key, "missing");
  return *it;
}

const nlohmann::json& FieldReader::Value(std::string_view key) const { return Get(key); }

int64_t FieldReader::ToInt64(const nlohmann::json& value, const std::string& where) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
  }
  // Decimals are refused rather than rounded: 1.0 fails, while the fixed value one is written as
  // 65536.
  if (value.is_number_float()) throw AssetFormatError(where + ": expected a raw integer, not a decimal number");
  throw AssetFormatError(where + ": expected a 64-bit integer, got " + value.dump());
}

// The elements are raw integers, so [65536, -32768] gives (1, -0.5). A bad element is reported
// with its own index, such as "Position[1]".
FixedVector2 FieldReader::ToVector2(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 2) throw AssetFormatError(where + ": expected [x, y], got " + value.dump());
  return FixedVector2::FromRaw(ToInt64(value[0], where + "[0]"), ToInt64(value[1], where + "[1]"));
}

int64_t FieldReader::Int64(std::string_view key) const { return ToInt64(Get(key), PathOf(key)); }

int32_t FieldReader::Int32(std::string_view key) const {
  const int64_t v = Int64(key);
  // The range is checked on the 64-bit value before narrowing; 2147483648 fails here instead of
  // turning negative in the cast.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    Fail(key, "value " + std::to_string(v) + " does not fit in 32 bits");
  }
  return static_cast<int32_t>(v);
}

int32_t FieldReader::Int32(std::string_view key, int32_t fallback) const { return Has(key) ? Int32(key) : fallback; }

bool FieldReader::Bool(std::string_view key) const {
  const auto& v = Get(key);
  if (!v.is_boolean()) Fail(key, "expected true or false, got " + v.dump());
  return v.get<bool>();
}

bool FieldReader::Bool(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

std::string FieldReader::String(std::string_view key) const {
  const auto& v = Get(key);
  if (!v.is_string()) Fail(key, "expected a string, got " + v.dump());
  return v.get<std::string>();
}

Fixed FieldReader::FixedRaw(std::string_view key) const { return Fixed::FromRaw(Int64(key)); }

Fixed FieldReader::FixedRaw(std::string_view key, Fixed fallback) const { return Has(key) ? FixedRaw(key) : fallback; }

FixedVector2 FieldReader::Vector2(std::string_view key) const { return ToVector2(Get(key), PathOf(key)); }

FixedVector2 FieldReader::Vector2(std::string_view key, FixedVector2 fallback) const {
  return Has(key) ? Vector2(key) : fallback;
}

// The key is required, unlike in ObjectList: a missing list fails, while an empty one gives an
// empty vector.
std::vector<FixedVector2> FieldReader::Vector2List(std::string_view key) const {
  const auto& v = Get(key);
  if (!v.is_array()) Fail(key, "expected a list of [x, y]");
  std::vector<FixedVector2> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(ToVector2(v[i], PathOf(key) + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<int64_t> FieldReader::Int64List(std::string_view key) const {
  const auto& v = Get(key);
  if (!v.is_array()) Fail(key, "expected a list of integers");
  std::vector<int64_t> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(ToInt64(v[i], PathOf(key) + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<std::string> FieldReader::StringList(std::string_view key) const {
  const auto& v = Get(key);
  if (!v.is_array()) Fail(key, "expected a list of strings");
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i) {
    // The index goes into the message text here, since Fail builds its path from the key alone.
    if (!v[i].is_string()) Fail(key, "element " + std::to_string(i) + " is not a string");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

FixedCurve FieldReader::Curve(std::string_view key) const {
  if (!Has(key)) return {};
  // The nested reader tracks the keys of the curve object, so a stray member beside "Keys" is
  // caught before the curve is returned.
  const FieldReader curve = Object(key);
  const auto& keys = curve.Value("Keys");
  if (!keys.is_array()) curve.Fail("Keys", "expected a list of [time, value, in tangent, out tangent]");
  std::vector<CurveKey> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string where = curve.PathOf("Keys") + "[" + std::to_string(i) + "]";
    if (!keys[i].is_array() || keys[i].size() != 4) {
      throw AssetFormatError(where + ": expected [time, value, in tangent, out tangent]");
    }
    CurveKey k;
    k.Time = Fixed::FromRaw(ToInt64(keys[i][0], where));
    k.Value = Fixed::FromRaw(ToInt64(keys[i][1], where));
    k.InTangent = Fixed::FromRaw(ToInt64(keys[i][2], where));
    k.OutTangent = Fixed::FromRaw(ToInt64(keys[i][3], where));
    // Times must rise strictly. Raw times 0, 65536, 65536 fail at index 2, because an equal time
    // is refused too.
    if (!out.empty() && k.Time <= out.back().Time) throw AssetFormatError(where + ": keys must be in rising time order");
    out.push_back(k);
  }
  curve.RejectUnknownKeys();
  return FixedCurve(std::move(out));
}

FieldReader FieldReader::Object(std::string_view key) const { return FieldReader(Get(key), PathOf(key)); }

std::vector<FieldReader> FieldReader::ObjectList(std::string_view key) const {
  std::vector<FieldReader> out;
  if (!Has(key)) return out;
  const auto& v = Get(key);
  if (!v.is_array()) Fail(key, "expected a list of objects");
  // Each element gets a reader with a path such as "Layers[2]"; the constructor throws if the
  // element is not an object. Callers must run RejectUnknownKeys on each of these readers
  // themselves.
  for (size_t i = 0; i < v.size(); ++i) out.emplace_back(v[i], PathOf(key) + "[" + std::to_string(i) + "]");
  return out;
}

// Compares the members present with the keys asked for so far, so calling it before the last read
// would report a valid field as unknown. Nested objects are not entered.
void FieldReader::RejectUnknownKeys() const {
  for (const auto& [key, value] : object_.items()) {
    if (!used_.contains(key)) Fail(key, "unknown field");
  }
}

}  // namespace sim
