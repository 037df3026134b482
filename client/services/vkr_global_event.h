#pragma once
// The process-wide hub of named events. A listener registers a callback under a name;
// a send calls every callback of that name at once, in registration order. The first
// registration binds the name to its signature for good. Main thread only.
//
//   VKR_GlobalEvent<int>::Register("pm_tab", VKR_GlobalCallback<int>(this, &Badge::Add));
//   VKR_GlobalEvent<int>::Send("pm_tab", 1);
//   int r = VKR_GlobalEventReturn<int, int>::Send("Double", 4);   // the result type is last

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "client/services/vkr_callback.h"
#include "platform/log/log.h"

enum VKR_GlobalEventMode { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };

// A required argument was null or empty; names the argument.
class ArgumentNullException : public std::invalid_argument {
 public:
  explicit ArgumentNullException(std::string paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// An event name used with another signature than the one it was first registered with.
class TypeMismatchException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The listener list of the event being sent changed during the send.
class CollectionModifiedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class... Args>
using VKR_GlobalCallback = VKR_Callback<void, Args...>;

class VKR_GlobalEventInternal {
 public:
  class UnregisterException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  class SendException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  static UnregisterException ShowUnregisterException(std::string_view name);
  static SendException ShowSendException(std::string_view name);

  struct ListBase {
    virtual ~ListBase() = default;
    virtual std::type_index Type() const = 0;
    unsigned long long version = 0;  // bumped by every change, so a send can tell
  };
  template <class Callback>
  struct List final : ListBase {
    std::type_index Type() const override { return typeid(Callback); }
    std::vector<Callback> items;
  };
  using Table = std::map<std::string, std::unique_ptr<ListBase>, std::less<>>;
  static Table& Callbacks();
  // Drops every name; for tests that need a fresh process state.
  static void Reset();

  template <class Callback>
  static List<Callback>* Find(std::string_view name);  // null when the name is unknown
  template <class Callback>
  static List<Callback>& FindOrCreate(std::string_view name);
  static void CheckName(std::string_view name);
  [[noreturn]] static void Mismatch(std::string_view name, const ListBase& list, const std::type_info& used);
};

namespace vkr_detail {

// Pointers and things that hold one (smart pointers, functions) can be null.
// Texts cannot: comparing a std::string or std::string_view with nullptr would
// build a text from a null pointer, which is undefined.
template <class T>
bool IsNull(const T& value) {
  if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) return value == nullptr;
  else if constexpr (std::is_constructible_v<T, const char*>) return false;
  else if constexpr (requires { value == nullptr; }) return value == nullptr;
  else return false;
}

template <class... Args>
void CheckArguments(const Args&... args) {
  int index = 0;
  [[maybe_unused]] const auto check = [&index](const auto& a) {
    ++index;
    if (IsNull(a)) throw ArgumentNullException("arg" + std::to_string(index));
  };
  (check(args), ...);
}

template <class R, class Callback, class... Args>
R Dispatch(std::string_view name, VKR_GlobalEventMode mode, const Args&... args) {
  VKR_GlobalEventInternal::CheckName(name);
  CheckArguments(args...);
  if constexpr (sizeof...(Args) == 0 && std::is_void_v<R>) dflog::Info("name: " + std::string(name));
  auto* list = VKR_GlobalEventInternal::Find<Callback>(name);
  if (!list) {
    if (mode == REQUIRE_LISTENER) throw VKR_GlobalEventInternal::ShowSendException(name);
    return R();
  }
  const unsigned long long version = list->version;
  [[maybe_unused]] std::conditional_t<std::is_void_v<R>, int, R> result{};
  for (size_t i = 0; i < list->items.size(); ++i) {
    const Callback listener = list->items[i];  // a copy: the listener may change the list
    if constexpr (std::is_void_v<R>) listener(args...);
    else result = listener(args...);
    if (list->version != version)
      throw CollectionModifiedException("Collection was modified; the listeners of '" + std::string(name) +
                                        "' changed while it was being sent.");
  }
  if constexpr (!std::is_void_v<R>) return result;
}

template <class Callback>
void Register(std::string_view name, const Callback& callback) {
  VKR_GlobalEventInternal::CheckName(name);
  if (!callback) throw ArgumentNullException("callback");
  auto& list = VKR_GlobalEventInternal::FindOrCreate<Callback>(name);
  list.items.push_back(callback);
  ++list.version;
}

template <class Callback>
void Unregister(std::string_view name, const Callback& callback) {
  VKR_GlobalEventInternal::CheckName(name);
  if (!callback) throw ArgumentNullException("callback");
  auto* list = VKR_GlobalEventInternal::Find<Callback>(name);
  if (!list) throw VKR_GlobalEventInternal::ShowUnregisterException(name);
  for (auto it = list->items.begin(); it != list->items.end(); ++it)
    if (*it == callback) {
      list->items.erase(it);
      ++list->version;
      return;
    }
}

// The last type of a list: the result type of a return event.
template <class... Ts>
struct SplitLast;
template <class R>
struct SplitLast<R> {
  using Result = R;
};
template <class T, class... Rest>
struct SplitLast<T, Rest...> {
  using Result = typename SplitLast<Rest...>::Result;
};

}  // namespace vkr_detail

template <class Callback>
VKR_GlobalEventInternal::List<Callback>* VKR_GlobalEventInternal::Find(std::string_view name) {
  auto& table = Callbacks();
  auto it = table.find(name);
  if (it == table.end()) return nullptr;
  auto* list = dynamic_cast<List<Callback>*>(it->second.get());
  if (!list) Mismatch(name, *it->second, typeid(Callback));
  return list;
}

template <class Callback>
VKR_GlobalEventInternal::List<Callback>& VKR_GlobalEventInternal::FindOrCreate(std::string_view name) {
  if (auto* list = Find<Callback>(name)) return *list;
  auto created = std::make_unique<List<Callback>>();
  auto* raw = created.get();
  Callbacks().emplace(std::string(name), std::move(created));
  return *raw;
}

// Events whose listeners take Args and return nothing. VKR_GlobalEvent<> has no arguments.
template <class... Args>
class VKR_GlobalEvent {
  static_assert(sizeof...(Args) <= 3, "events carry at most three arguments");

 public:
  using Callback = VKR_GlobalCallback<Args...>;
  static void Register(std::string_view name, const Callback& callback) { vkr_detail::Register(name, callback); }
  static void Unregister(std::string_view name, const Callback& callback) { vkr_detail::Unregister(name, callback); }
  static void Send(std::string_view name, const Args&... args) { Send(name, args..., DONT_REQUIRE_LISTENER); }
  static void Send(std::string_view name, const Args&... args, VKR_GlobalEventMode mode) {
    vkr_detail::Dispatch<void, Callback>(name, mode, args...);
  }
};

template <class R, class... Args>
class VKR_GlobalEventReturnOf {
  static_assert(sizeof...(Args) <= 3, "events carry at most three arguments");

 public:
  using Callback = VKR_Callback<R, Args...>;
  static void Register(std::string_view name, const Callback& callback) { vkr_detail::Register(name, callback); }
  static void Unregister(std::string_view name, const Callback& callback) { vkr_detail::Unregister(name, callback); }
  static R Send(std::string_view name, const Args&... args) { return Send(name, args..., DONT_REQUIRE_LISTENER); }
  static R Send(std::string_view name, const Args&... args, VKR_GlobalEventMode mode) {
    return vkr_detail::Dispatch<R, Callback>(name, mode, args...);
  }
};

namespace vkr_detail {
template <class... Ts>
struct ReturnBinder {
  using Result = typename SplitLast<Ts...>::Result;
  template <class... Args>
  using Event = VKR_GlobalEventReturnOf<Result, Args...>;
  template <class... Args>
  using Callback = VKR_Callback<Result, Args...>;
};
template <class... Ts>
struct DropLast;
template <class R>
struct DropLast<R> {
  template <template <class...> class F>
  using Apply = F<>;
};
template <class T, class... Rest>
struct DropLast<T, Rest...> {
  template <template <class...> class F>
  struct Bind {
    template <class... Xs>
    using With = F<T, Xs...>;
  };
  template <template <class...> class F>
  using Apply = typename DropLast<Rest...>::template Apply<Bind<F>::template With>;
};
}  // namespace vkr_detail

// Events whose listeners return a value: VKR_GlobalEventReturn<T..., R>, R last.
template <class... Ts>
using VKR_GlobalEventReturn =
    typename vkr_detail::DropLast<Ts...>::template Apply<vkr_detail::ReturnBinder<Ts...>::template Event>;
template <class... Ts>
using VKR_GlobalCallbackReturn =
    typename vkr_detail::DropLast<Ts...>::template Apply<vkr_detail::ReturnBinder<Ts...>::template Callback>;
