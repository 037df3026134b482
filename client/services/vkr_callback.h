#pragma once
// A callback that knows what it calls: a member function on an object, a free function,
// or a lambda. Two callbacks are equal when they call the same function on the same
// object, so a freshly built callback unregisters the one registered earlier. A lambda
// has an identity of its own, shared only by copies of it.

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

template <class R, class... Args>
class VKR_Callback {
 public:
  VKR_Callback() = default;
  VKR_Callback(std::nullptr_t) {}  // NOLINT: the null callback

  template <class C>
  VKR_Callback(C* object, R (C::*method)(Args...))
      : call_([object, method](Args... a) -> R { return (object->*method)(std::forward<Args>(a)...); }),
        target_(object),
        key_(KeyOf(method)) {}
  template <class C>
  VKR_Callback(const C* object, R (C::*method)(Args...) const)
      : call_([object, method](Args... a) -> R { return (object->*method)(std::forward<Args>(a)...); }),
        target_(object),
        key_(KeyOf(method)) {}
  VKR_Callback(R (*function)(Args...)) : call_(function), key_(function ? KeyOf(function) : std::string()) {}  // NOLINT

  // A lambda or other callable; equal only to copies of this callback.
  template <class F>
  static VKR_Callback Lambda(F f) {
    static std::atomic<unsigned long long> next{0};
    VKR_Callback cb;
    cb.call_ = std::move(f);
    cb.key_ = "lambda#" + std::to_string(++next);
    return cb;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  bool operator==(const VKR_Callback& other) const { return target_ == other.target_ && key_ == other.key_; }
  R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

 private:
  template <class P>
  static std::string KeyOf(P pointer) {
    std::string key(typeid(P).name());
    key += ':';
    char bytes[sizeof(P)];
    std::memcpy(bytes, &pointer, sizeof(P));
    key.append(bytes, sizeof(P));
    return key;
  }

  std::function<R(Args...)> call_;
  const void* target_ = nullptr;
  std::string key_;
};
