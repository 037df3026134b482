/*
 * Turns a request's query and body into named values checked against a route's table of fields.
 * Input::Read takes URL-encoded pairs or a JSON object, passes each value through Put, which
 * checks it by its kind, and last looks for missing required fields. Values are kept as text and
 * parsed again by the typed getters, so both sources share one set of rules. Whatever breaks a
 * rule throws BadRequest with the reason.
 */
#include "servers/game/input.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace game {

namespace {

// Returns a pointer into the caller's table, or nullptr for a name the route does not know.
const Field* FindField(std::span<const Field> fields, std::string_view name) {
  for (const Field& f : fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The form type is tested first, and "json" may stand anywhere in the header, as in
// "application/json; charset=utf-8". Other types, text/plain for one, are judged by the body like
// a missing one.
bool IsJson(const server::Request& request) {
  const std::string type = request.Header("Content-Type").value_or("");
  if (type.find("application/x-www-form-urlencoded") != std::string::npos) return false;
  if (type.find("json") != std::string::npos) return true;
  // No type: a body that starts like JSON is JSON, anything else a form.
  const std::size_t first = request.body.find_first_not_of(" \t\r\n");
  // A blank body gives npos, which must be ruled out before indexing. An opening bracket counts as
  // JSON so that an array is refused as such and not read as a form.
  return first != std::string::npos && (request.body[first] == '{' || request.body[first] == '[');
}

// A JSON body read straight into (field, value) pairs: no tree is built, so a body
// costs about its own size whatever it holds. The fields of a body are scalars; a
// nested value is kept as an empty marker of its kind (and refused by its field),
// nesting past a small depth, a field not in the route's table and a field given
// twice are refused as soon as the reader meets them: a body of a million names holds
// no more than the table's few, and no name is compared with more than those.
class FlatJson : public nlohmann::json_sax<nlohmann::json> {
 public:
  using Json = nlohmann::json;
  // Only a view of the table is kept, so the table must outlive the reader.
  explicit FlatJson(std::span<const Field> known) : known_(known) {}
  // Complete only once sax_parse has returned true; a refused body leaves the pairs read so far.
  std::vector<std::pair<std::string, Json>> fields;
  std::string error;

  // A null is kept as a JSON null, which no field kind accepts, so Read refuses it by the field's
  // name.
  bool null() override { return Value(Json()); }
  bool boolean(bool v) override { return Value(Json(v)); }
  bool number_integer(number_integer_t v) override { return Value(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
  bool string(string_t& v) override {
    // A text past its field's length is refused before it is kept.
    if (depth_ == 1)
      if (const Field* f = FindField(known_, key_); f && f->kind == Kind::Text && v.size() > f->maxLength)
        return Fail(std::string(f->name) + " is longer than " + std::to_string(f->maxLength) + " bytes");
    return Value(Json(std::move(v)));
  }
  bool binary(binary_t&) override { return Value(Json::object()); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return Fail("the body must be a JSON object");
    return Open(Json::array());
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // Names inside a nested value are neither checked nor kept, as that value is already reduced
    // to its marker.
    if (depth_ != 1) return true;
    if (!FindField(known_, k)) return Fail("unknown field " + k.substr(0, 64));
    for (const auto& [name, value] : fields)
      if (name == k) return Fail("field " + k.substr(0, 64) + " is given twice");
    // Held until the value arrives, when Value or Open moves it into fields.
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    if (error.empty()) error = "the body is not valid JSON";
    return false;
  }

 private:
  // The outer object counts as one level, so the sixteenth is accepted and the seventeenth
  // refused.
  static constexpr int kMaxDepth = 16;
  bool Value(Json v) {
    if (depth_ == 0) return Fail("the body must be a JSON object");
    if (depth_ == 1) fields.emplace_back(std::move(key_), std::move(v));
    return true;
  }
  bool Open(Json marker) {
    // Done before the depth is raised: the depth of the parent decides whether this is a field.
    // The contents then arrive at depth 2 or more and are dropped.
    if (depth_ == 1) fields.emplace_back(std::move(key_), std::move(marker));
    if (++depth_ > kMaxDepth) return Fail("the body is nested too deeply");
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  // Returning false makes the parser stop at once, so the reason stored here is the one Read
  // reports.
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
  std::span<const Field> known_;
  // 0 before the body's object opens, 1 among its fields, more inside nested values.
  int depth_ = 0;
  std::string key_;
};

std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "12" passes, "12a" stops early, and an empty text, a leading
  // space or plus sign, or a number past 64 bits is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", hence the test for a finite value.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Rows to skip for a page, where first is the number of the first page: page 3 with limit 20 and
// first 1 gives 2 * 20 = 40. The builtins return true on overflow, so a huge page is refused
// instead of wrapping to a wrong offset.
std::int64_t PageOffset(std::int64_t page, std::int64_t limit, std::int64_t first) {
  std::int64_t index = 0, offset = 0;
  if (page < first || limit < 0 || __builtin_sub_overflow(page, first, &index) || __builtin_mul_overflow(index, limit, &offset)) {
    throw BadRequest("page " + std::to_string(page) + " is past the last page");
  }
  return offset;
}

void CheckText(std::string_view name, std::string_view value, std::size_t maxLength, bool allowEmpty) {
  const std::string field(name);
  // Length is in bytes, not characters, and is tested first so that the scans below run over a
  // bounded text.
  if (value.size() > maxLength) throw BadRequest(field + " is longer than " + std::to_string(maxLength) + " bytes");
  if (!server::IsValidUtf8(value)) throw BadRequest(field + " is not valid UTF-8");
  for (const char c : value) {
    // Where char is signed, bytes above 0x7F are negative and would pass for control characters;
    // the cast keeps UTF-8 text acceptable.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) throw BadRequest(field + " holds a control character");
  }
  if (value.empty() && !allowEmpty) throw BadRequest(field + " is empty");
}

// Checks the text by the field's kind and stores it unchanged. An optional Text may be empty, but
// an empty Int, Number or Bool is refused even when optional.
void Input::Put(const Field& field, std::string text) {
  const std::string name(field.name);
  switch (field.kind) {
    case Kind::Text:
      CheckText(name, text, field.maxLength, !field.required);
      break;
    case Kind::Int:
      if (!ParseInt(text)) throw BadRequest(name + " must be a whole number");
      break;
    case Kind::Number:
      if (!ParseNumber(text)) throw BadRequest(name + " must be a number");
      break;
    case Kind::Bool:
      if (text != "true" && text != "false") throw BadRequest(name + " must be true or false");
      break;
  }
  values_[name] = std::move(text);
}

Input Input::Read(const server::Request& request, std::span<const Field> fields, From from) {
  Input in;
  auto readPairs = [&](std::string_view text, std::string_view where) {
    // This sees the text before its escapes are decoded. Bad bytes written as escapes, such as
    // %FF, are caught for Text fields by CheckText in Put.
    if (!server::IsValidUtf8(text)) throw BadRequest(std::string(where) + " is not valid UTF-8");
    auto pairs = server::ParseUrlEncoded(text);
    if (!pairs) throw BadRequest(std::string(where) + " has a malformed escape");
    for (auto& [key, value] : *pairs) {
      const Field* f = FindField(fields, key);
      if (!f) throw BadRequest("unknown field " + key.substr(0, 64));
      // values_ is shared by query and body, so with BodyOrQuery a field present in both is
      // refused, not overwritten.
      if (in.values_.contains(key)) throw BadRequest("field " + key + " is given twice");
      in.Put(*f, std::move(value));
    }
  };

  if (from == From::Query || from == From::BodyOrQuery) readPairs(request.query, "the query");
  // An empty body is skipped without an error; the required fields are then found missing at the
  // end.
  if ((from == From::Body || from == From::BodyOrQuery) && !request.body.empty()) {
    if (!server::IsValidUtf8(request.body)) throw BadRequest("the body is not valid UTF-8");
    if (IsJson(request)) {
      FlatJson body(fields);
      if (!nlohmann::json::sax_parse(request.body, &body)) {
        throw BadRequest(body.error.empty() ? "the body is not valid JSON" : body.error);
      }
      for (const auto& [key, value] : body.fields) {
        const Field* f = FindField(fields, key);
        if (!f) throw BadRequest("unknown field " + key.substr(0, 64));
        // FlatJson has refused repeats within the body, so what is caught here is a field the
        // query gave already.
        if (in.values_.contains(key)) throw BadRequest("field " + key + " is given twice");
        const std::string name(key);
        // Nested values arrive as empty objects or arrays, match none of the type tests below and
        // are refused with the field's name.
        switch (f->kind) {
          case Kind::Text:
            if (!value.is_string()) throw BadRequest(name + " must be text");
            in.Put(*f, value.get<std::string>());
            break;
          case Kind::Int:
            // 3 and "3" are both accepted, while 3.0 is a float to the parser and is refused.
            if (value.is_number_integer()) in.Put(*f, std::to_string(value.get<std::int64_t>()));
            else if (value.is_string()) in.Put(*f, value.get<std::string>());  // "3" as sent by some calls
            else throw BadRequest(name + " must be a whole number");
            break;
          case Kind::Number:
            // dump writes the number as text that ParseNumber reads back in Put and again in the
            // getter.
            if (value.is_number()) in.Put(*f, value.dump());
            else if (value.is_string()) in.Put(*f, value.get<std::string>());
            else throw BadRequest(name + " must be a number");
            break;
          case Kind::Bool:
            if (value.is_boolean()) in.Put(*f, value.get<bool>() ? "true" : "false");
            else if (value.is_string()) in.Put(*f, value.get<std::string>());
            else throw BadRequest(name + " must be true or false");
            break;
        }
      }
    } else {
      readPairs(request.body, "the body");
    }
  }
  // Runs after both sources are read, so a required field may come from either.
  for (const Field& f : fields) {
    if (f.required && !in.values_.contains(f.name)) throw BadRequest(std::string(f.name) + " is missing");
  }
  return in;
}

// The fallback is for an absent field only; one given as empty text stays empty.
std::string Input::Text(std::string_view name, std::string fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

std::int64_t Input::Int(std::string_view name, std::int64_t fallback) const {
  auto it = values_.find(name);
  // Put has already checked Int fields, so value_or matters when the name belongs to a field of
  // another kind: a Text of "abc" read here gives the fallback.
  return it == values_.end() ? fallback : ParseInt(it->second).value_or(fallback);
}

double Input::Number(std::string_view name, double fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : ParseNumber(it->second).value_or(fallback);
}

bool Input::Bool(std::string_view name, bool fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second == "true";
}

}  // namespace game
