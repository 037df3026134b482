#include "platform/lazy_library/lazy_library.h"

#include <dlfcn.h>

#include <utility>

namespace lazylib {

Opener::Opener(const char* soname, std::string what) : what_(std::move(what)) {
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    error_ = what_ + " cannot be loaded: " + (why ? why : "not found");
  }
}

void Opener::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
}

void* Opener::Symbol(const char* name) {
  if (!handle_) return nullptr;
  // Looked up in the library and in those it loaded itself.
  void* found = ::dlsym(handle_, name);
  if (!found) Fail(what_ + " has no " + name);
  return found;
}

}  // namespace lazylib
