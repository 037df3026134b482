/*
 * Fills a CurlLibrary table with libcurl's entry points on first use. Curl() hands Fill to
 * lazylib::OpenOnce, and Fill looks up each symbol and then runs libcurl's global setup.
 */
#include "platform/http/curl_library.h"

#include "platform/lazy_library/lazy_library.h"

namespace http {
namespace {

// Each pointer takes its type from the field it fills, so a new libcurl call needs both a field in
// CurlLibrary and a line here; without the line the field stays null.
void Fill(lazylib::Opener& o, CurlLibrary& c) {
  o.Find("curl_global_init", c.global_init);
  o.Find("curl_easy_init", c.easy_init);
  o.Find("curl_easy_setopt", c.easy_setopt);
  o.Find("curl_easy_getinfo", c.easy_getinfo);
  o.Find("curl_easy_perform", c.easy_perform);
  o.Find("curl_easy_cleanup", c.easy_cleanup);
  o.Find("curl_easy_strerror", c.easy_strerror);
  o.Find("curl_slist_append", c.slist_append);
  o.Find("curl_slist_free_all", c.slist_free_all);
  o.Find("curl_multi_init", c.multi_init);
  o.Find("curl_multi_add_handle", c.multi_add_handle);
  o.Find("curl_multi_remove_handle", c.multi_remove_handle);
  o.Find("curl_multi_perform", c.multi_perform);
  o.Find("curl_multi_info_read", c.multi_info_read);
  o.Find("curl_multi_cleanup", c.multi_cleanup);
  o.Find("curl_mime_init", c.mime_init);
  o.Find("curl_mime_addpart", c.mime_addpart);
  o.Find("curl_mime_data", c.mime_data);
  o.Find("curl_mime_filedata", c.mime_filedata);
  o.Find("curl_mime_type", c.mime_type);
  o.Find("curl_mime_encoder", c.mime_encoder);
  o.Find("curl_mime_free", c.mime_free);
  // Global setup has to come before other libcurl use. Testing ok() first keeps a failed lookup
  // from leading to a call through a null global_init.
  if (o.ok() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) o.Fail("libcurl could not be initialised");
}

}  // namespace

const CurlLibrary* Curl(std::string* error) {
  // The soname is the library's ABI: any libcurl 7.x or 8.x answers to it.
  return lazylib::OpenOnce<CurlLibrary>("libcurl.so.4", "the network library libcurl", Fill, error);
}

}  // namespace http
