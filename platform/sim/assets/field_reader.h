#pragma once
// Strict reading of one JSON object of an asset file. Fixed values are stored
// raw (the Q48.16 integer), so nothing is parsed as floating point. Every
// failure names the field's path in the file; keys that nothing read are
// reported as unknown, so a misspelt field never goes unnoticed.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/curve.h"
#include "platform/sim/fixed_vector.h"

namespace sim {

// Thrown inside the loader only; the loader turns it into an error result.
class AssetFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  // `where` names the object in messages, e.g. "assets[2].Entities[0]".
  FieldReader(const nlohmann::json& object, std::string where);

  bool Has(std::string_view key) const;
  const std::string& Where() const { return where_; }

  int32_t Int32(std::string_view key) const;
  int32_t Int32(std::string_view key, int32_t fallback) const;
  int64_t Int64(std::string_view key) const;
  bool Bool(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key) const;
  Fixed FixedRaw(std::string_view key) const;
  Fixed FixedRaw(std::string_view key, Fixed fallback) const;
  // [x, y] of raw values.
  FixedVector2 Vector2(std::string_view key) const;
  FixedVector2 Vector2(std::string_view key, FixedVector2 fallback) const;
  std::vector<FixedVector2> Vector2List(std::string_view key) const;
  std::vector<int64_t> Int64List(std::string_view key) const;
  std::vector<std::string> StringList(std::string_view key) const;
  // {"Keys": [[time, value, in tangent, out tangent], ...]} in rising time
  // order; an absent key gives the empty curve.
  FixedCurve Curve(std::string_view key) const;

  FieldReader Object(std::string_view key) const;
  // Each element must be an object; an absent key gives an empty list.
  std::vector<FieldReader> ObjectList(std::string_view key) const;
  // The value itself, for fields that may take several forms.
  const nlohmann::json& Value(std::string_view key) const;

  // Fails when the object has keys that no call above asked for.
  void RejectUnknownKeys() const;
  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

  // Helpers for a single JSON value met elsewhere (list elements).
  static int64_t ToInt64(const nlohmann::json& value, const std::string& where);
  static FixedVector2 ToVector2(const nlohmann::json& value, const std::string& where);

 private:
  const nlohmann::json& Get(std::string_view key) const;
  std::string PathOf(std::string_view key) const;

  const nlohmann::json& object_;
  std::string where_;
  mutable std::set<std::string, std::less<>> used_;
};

}  // namespace sim
