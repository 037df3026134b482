#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace http {
namespace {

struct Loaded {
  CurlLibrary library;
  std::string error;  // empty once loaded
};

template <class F>
bool Find(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  if (!out && error.empty()) error = std::string("libcurl has no ") + name;
  return out != nullptr;
}

Loaded Open() {
  Loaded l;
  // The soname is the library's ABI: any libcurl 7.x or 8.x answers to it.
  void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    l.error = std::string("the network library libcurl cannot be loaded: ") + (why ? why : "not found");
    return l;
  }
  CurlLibrary& c = l.library;
  std::string& e = l.error;
  Find(handle, "curl_global_init", c.global_init, e);
  Find(handle, "curl_easy_init", c.easy_init, e);
  Find(handle, "curl_easy_setopt", c.easy_setopt, e);
  Find(handle, "curl_easy_getinfo", c.easy_getinfo, e);
  Find(handle, "curl_easy_perform", c.easy_perform, e);
  Find(handle, "curl_easy_cleanup", c.easy_cleanup, e);
  Find(handle, "curl_easy_strerror", c.easy_strerror, e);
  Find(handle, "curl_slist_append", c.slist_append, e);
  Find(handle, "curl_slist_free_all", c.slist_free_all, e);
  Find(handle, "curl_multi_init", c.multi_init, e);
  Find(handle, "curl_multi_add_handle", c.multi_add_handle, e);
  Find(handle, "curl_multi_remove_handle", c.multi_remove_handle, e);
  Find(handle, "curl_multi_perform", c.multi_perform, e);
  Find(handle, "curl_multi_info_read", c.multi_info_read, e);
  Find(handle, "curl_multi_cleanup", c.multi_cleanup, e);
  Find(handle, "curl_mime_init", c.mime_init, e);
  Find(handle, "curl_mime_addpart", c.mime_addpart, e);
  Find(handle, "curl_mime_data", c.mime_data, e);
  Find(handle, "curl_mime_filedata", c.mime_filedata, e);
  Find(handle, "curl_mime_type", c.mime_type, e);
  Find(handle, "curl_mime_encoder", c.mime_encoder, e);
  Find(handle, "curl_mime_free", c.mime_free, e);
  if (e.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "libcurl could not be initialised";
  // The handle stays open for the life of the process: transfers may run until its end.
  return l;
}

}  // namespace

const CurlLibrary* Curl(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Open(); });
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace http
