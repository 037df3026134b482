#pragma once
// libcurl opened on first use instead of linked: the game does not load it and the
// two dozen libraries it brings (TLS, SSH, LDAP, Kerberos...) until it first talks to
// the network, which keeps them off the way to the first drawn frame.

#include <curl/curl.h>

#include <string>

namespace http {

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_mime_init) mime_init = nullptr;
  decltype(&curl_mime_addpart) mime_addpart = nullptr;
  decltype(&curl_mime_data) mime_data = nullptr;
  decltype(&curl_mime_filedata) mime_filedata = nullptr;
  decltype(&curl_mime_type) mime_type = nullptr;
  decltype(&curl_mime_encoder) mime_encoder = nullptr;
  decltype(&curl_mime_free) mime_free = nullptr;
};

// libcurl, opened and globally initialised once (safe from any thread); null, with the
// reason in `error`, when it is not installed or lacks a function we call.
const CurlLibrary* Curl(std::string* error = nullptr);

}  // namespace http
