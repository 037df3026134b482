#pragma once
// A shared library opened the first time it is needed instead of linked, so that the
// game's start does not load it and the libraries it brings. Its functions are kept in
// a table (a struct of function pointers) filled once, from any thread.

#include <mutex>
#include <string>

namespace lazylib {

// Looks functions up in one opened library; the first failure is kept as the reason.
class Opener {
 public:
  // `soname` is what dlopen is given; `what` names the library in errors.
  Opener(const char* soname, std::string what);

  template <class F>
  void Find(const char* name, F& out) {
    out = reinterpret_cast<F>(Symbol(name));
  }
  // Records `why` unless an earlier failure is already kept.
  void Fail(std::string why);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;  // stays open for the life of the process
  std::string what_;
  std::string error_;
};

// The table `fill` makes from an Opener, made once for each Table type; null, with the
// reason in `error`, when the library is missing, lacks a function or `fill` failed it.
template <class Table, class Fill>
const Table* OpenOnce(const char* soname, const char* what, Fill fill, std::string* error) {
  static std::once_flag once;
  static Table table;
  static std::string failure;
  std::call_once(once, [&] {
    Opener opener(soname, what);
    if (opener.ok()) fill(opener, table);
    failure = opener.error();
  });
  if (!failure.empty()) {
    if (error) *error = failure;
    return nullptr;
  }
  return &table;
}

}  // namespace lazylib
