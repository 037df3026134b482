#pragma once
// Checked reading of what a client sends: each route declares its fields
// (name, kind, required, length) once; the body (JSON object or URL-encoded
// form) and the query are checked against that table. Anything else - a field
// not in the table, a wrong type, text too long or not UTF-8, malformed JSON -
// is a BadRequest with a message that names the field.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "servers/core/http_message.h"

namespace game {

class BadRequest : public std::runtime_error {
 public:
  explicit BadRequest(const std::string& message, int status = 400) : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

enum class Kind { Text, Int, Number, Bool };

struct Field {
  std::string_view name;
  Kind kind = Kind::Text;
  bool required = false;
  std::size_t maxLength = 64;  // text: bytes; numbers: ignored
};

enum class From { Body, Query, BodyOrQuery };

class Input {
 public:
  // Throws BadRequest. Form bodies carry text only: numbers and flags in them
  // are read from their text.
  static Input Read(const server::Request& request, std::span<const Field> fields, From from = From::Body);

  bool Has(std::string_view name) const { return values_.contains(name); }
  std::string Text(std::string_view name, std::string fallback = "") const;
  std::int64_t Int(std::string_view name, std::int64_t fallback = 0) const;
  double Number(std::string_view name, double fallback = 0) const;
  bool Bool(std::string_view name, bool fallback = false) const;

 private:
  void Put(const Field& field, std::string text);
  std::map<std::string, std::string, std::less<>> values_;  // checked, as text
};

// The rows to skip for a page (`page` counted from `first`) of `limit` rows: a page
// so far on that the count does not fit is a BadRequest, never an overflow.
std::int64_t PageOffset(std::int64_t page, std::int64_t limit, std::int64_t first = 0);

// The text checks on their own (route parameters): UTF-8, no control
// characters, at most `maxLength` bytes, not empty unless allowed.
void CheckText(std::string_view name, std::string_view value, std::size_t maxLength, bool allowEmpty = false);

}  // namespace game
