#pragma once
// A non-owning reference to an engine object that knows when the object is gone.
// Objects and components are owned by the object tree; everything else holds a Ref.

#include <memory>

namespace engine {

// Shared between an object and every Ref to it; cleared when the object is freed.
using LifeToken = std::shared_ptr<bool>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads like a null pointer
  Ref(T* object) : ptr_(object), token_(object ? object->Token() : nullptr) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()), token_(other.Get() ? other.Get()->Token() : nullptr) {}  // NOLINT

  T* Get() const { return token_ && *token_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  LifeToken token_;
};

}  // namespace engine
