#pragma once
// The field-list codec the services' binary protocols share. A message's fields
// are listed once, in a function Fields(io, message): with Out they are written,
// with In read back in the same order and checked, so the two directions cannot
// drift apart. A protocol is a std::variant of message structs, each with a
// `kType` byte; EncodeMessage/DecodeMessage frame them as
//   u8 protocol version, u8 message type, then the body (little-endian)
// and refuse an unknown type, another version, a short message or bytes left over.

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rooms_protocol/types.h"
#include "platform/rooms_protocol/wire.h"

namespace rooms::wire {

// `M` is the message, const when it is written.
template <class M, class T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

// How long what a reader takes may be.
struct FieldLimits {
  size_t MaxText = 4096;
  size_t MaxBytes = 4096;
  size_t MaxList = 1024;
};

class Out {
 public:
  explicit Out(Writer& w) : w_(w) {}

  void operator()(const uint8_t& v) { w_.U8(v); }
  void operator()(const int16_t& v) { w_.U16(static_cast<uint16_t>(v)); }
  void operator()(const uint16_t& v) { w_.U16(v); }
  void operator()(const int32_t& v) { w_.I32(v); }
  void operator()(const uint32_t& v) { w_.U32(v); }
  void operator()(const int64_t& v) { w_.U64(static_cast<uint64_t>(v)); }
  void operator()(const uint64_t& v) { w_.U64(v); }
  void operator()(const bool& v) { w_.Bool(v); }
  void operator()(const std::string& v) { w_.Str(v); }
  void operator()(const std::vector<uint8_t>& v) { w_.Bytes(v); }
  void operator()(const std::vector<std::string>& v) {
    List(v, 0, "texts", [&](const std::string& s) { (*this)(s); });
  }
  // Absent, false or true as one byte.
  void operator()(const std::optional<bool>& v) { w_.U8(v ? (*v ? 2 : 1) : 0); }
  void operator()(const std::optional<std::vector<std::string>>& v) {
    w_.Bool(v.has_value());
    if (v) (*this)(*v);
  }
  void operator()(const PropertyValue& v) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, int32_t>) w_.U8(kInt), w_.I32(x);
          else if constexpr (std::is_same_v<T, double>) w_.U8(kDouble), w_.F64(x);
          else if constexpr (std::is_same_v<T, std::string>) w_.U8(kText), w_.Str(x);
          else if constexpr (std::is_same_v<T, std::vector<std::string>>) w_.U8(kTexts), (*this)(x);
          else w_.U8(kFlag), w_.Bool(x);
        },
        v);
  }
  void operator()(const Properties& p) {
    w_.U16(static_cast<uint16_t>(p.size()));
    for (const auto& [k, v] : p) {
      w_.Str(k);
      (*this)(v);
    }
  }
  template <class E>
    requires std::is_enum_v<E>
  void Enum(const E& e, uint8_t, uint8_t, const char*) {
    w_.U8(static_cast<uint8_t>(e));
  }
  template <class T, class F>
  void List(const std::vector<T>& v, size_t, const char*, F&& each) {
    w_.U16(static_cast<uint16_t>(v.size()));
    for (const T& x : v) each(x);
  }
  template <class F>
  void Check(bool, F&&) {}

  enum ValueTag : uint8_t { kInt = 1, kDouble = 2, kText = 3, kTexts = 4, kFlag = 5 };

 private:
  Writer& w_;
};

class In {
 public:
  explicit In(Reader& r, FieldLimits limits = {}) : r_(r), limits_(limits) {}

  void operator()(uint8_t& v) { v = r_.U8(); }
  void operator()(int16_t& v) { v = static_cast<int16_t>(r_.U16()); }
  void operator()(uint16_t& v) { v = r_.U16(); }
  void operator()(int32_t& v) { v = r_.I32(); }
  void operator()(uint32_t& v) { v = r_.U32(); }
  void operator()(int64_t& v) { v = static_cast<int64_t>(r_.U64()); }
  void operator()(uint64_t& v) { v = r_.U64(); }
  void operator()(bool& v) { v = r_.Bool(); }
  void operator()(std::string& v) { v = r_.Str(limits_.MaxText); }
  void operator()(std::vector<uint8_t>& v) { v = r_.Bytes(limits_.MaxBytes); }
  void operator()(std::vector<std::string>& v) {
    List(v, limits_.MaxList, "texts", [&](std::string& s) { (*this)(s); });
  }
  void operator()(std::optional<bool>& v) {
    const uint8_t b = r_.U8();
    if (b > 2) r_.Fail("an optional flag of " + std::to_string(b));
    v = b == 0 ? std::nullopt : std::optional<bool>(b == 2);
  }
  void operator()(std::optional<std::vector<std::string>>& v) {
    v.reset();
    if (r_.Bool()) (*this)(v.emplace());
  }
  void operator()(PropertyValue& v) {
    switch (r_.U8()) {
      case Out::kInt: v = r_.I32(); break;
      case Out::kDouble: v = r_.F64(); break;
      case Out::kText: v = r_.Str(limits_.MaxText); break;
      case Out::kTexts: (*this)(v.emplace<std::vector<std::string>>()); break;
      case Out::kFlag: v = r_.Bool(); break;
      default: r_.Fail("an unknown property type"); v = int32_t{0};
    }
  }
  void operator()(Properties& p) {
    p.clear();
    const size_t n = r_.Count(limits_.MaxList, "properties");
    for (size_t i = 0; i < n && r_.Ok(); ++i) {
      std::string key = r_.Str(limits_.MaxText);
      PropertyValue v;
      (*this)(v);
      if (!p.emplace(std::move(key), std::move(v)).second) r_.Fail("a property given twice");
    }
  }
  // A byte from `first` to `last`, as the enum.
  template <class E>
    requires std::is_enum_v<E>
  void Enum(E& e, uint8_t first, uint8_t last, const char* what) {
    const uint8_t v = r_.U8();
    if (v < first || v > last) r_.Fail(std::string("unknown ") + what + " " + std::to_string(v));
    e = static_cast<E>(v);
  }
  template <class T, class F>
  void List(std::vector<T>& v, size_t max, const char* what, F&& each) {
    v.clear();
    const size_t n = r_.Count(max, what);
    v.reserve(n);
    for (size_t k = 0; k < n && r_.Ok(); ++k) each(v.emplace_back());
  }
  // Refuses the message with the reason `why()` unless `ok`.
  template <class F>
  void Check(bool ok, F&& why) {
    if (!ok) r_.Fail(why());
  }

 private:
  Reader& r_;
  FieldLimits limits_;
};

// A message whose fields are plain members lists them once, in wire order, as a
// FieldsOf overload beside the message (found by argument-dependent lookup):
//   constexpr auto FieldsOf(const Refused*) { return FieldList<&Refused::Code, &Refused::Message>{}; }
// A message whose fields carry checks or nested lists writes its own Fields instead.
template <auto... Members>
struct FieldList {
  template <class Io, class M>
  void operator()(Io& io, M& m) const {
    (io(m.*Members), ...);
  }
};

template <class M>
concept Listed = requires(const M* m) { FieldsOf(m); };

// Found by argument-dependent lookup (through In and Out) from a protocol's Fields calls.
template <class Io, class M>
  requires Listed<std::remove_const_t<M>>
void Fields(Io& io, M& m) {
  FieldsOf(static_cast<const std::remove_const_t<M>*>(nullptr))(io, m);
}

template <class Message>
struct DecodedMessage {
  std::optional<Message> Value;
  std::string Error;  // set when Value is empty
};

// `fields(io, message)` lists one alternative's fields (a generic lambda that calls
// the protocol's Fields overloads).
template <class Message, class FieldsFn>
std::vector<uint8_t> EncodeMessage(uint8_t version, const Message& m, FieldsFn&& fields) {
  Writer w;
  w.U8(version);
  std::visit(
      [&](const auto& x) {
        w.U8(std::decay_t<decltype(x)>::kType);
        Out out(w);
        fields(out, x);
      },
      m);
  return w.Take();
}

template <class Message, class FieldsFn>
DecodedMessage<Message> DecodeMessage(uint8_t version, size_t maxMessage, FieldLimits limits,
                                      std::span<const uint8_t> bytes, FieldsFn&& fields) {
  if (bytes.size() > maxMessage) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes"};
  if (bytes.size() < 2) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes has no header"};
  if (bytes[0] != version)
    return {std::nullopt, "protocol version " + std::to_string(bytes[0]) + " (this side speaks " + std::to_string(version) + ")"};
  std::optional<Message> m;
  Reader r(bytes.subspan(2));
  // The alternative is found by its type byte.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((std::variant_alternative_t<I, Message>::kType == bytes[1]
          ? (void)[&] {
              std::variant_alternative_t<I, Message> x;
              In in(r, limits);
              fields(in, x);
              m.emplace(std::move(x));
            }()
          : void()),
     ...);
  }(std::make_index_sequence<std::variant_size_v<Message>>{});
  if (!m) return {std::nullopt, "unknown message type " + std::to_string(bytes[1])};
  if (r.Ok() && !r.AtEnd()) r.Fail(std::to_string(r.Remaining()) + " bytes after the message");
  if (!r.Ok()) return {std::nullopt, "message type " + std::to_string(bytes[1]) + ": " + r.Error()};
  return {std::move(m), {}};
}

// Whether a message is one a client may send (types below 64; the server refuses the others).
template <class Message>
bool FromClientType(const Message& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kType < 64; }, m);
}

}  // namespace rooms::wire
