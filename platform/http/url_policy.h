#pragma once
// Which addresses the game may fetch: https anywhere, plain http only on this
// machine (127.0.0.1, ::1, localhost), so no answer that decides anything travels
// the network in clear.

#include <string>
#include <string_view>

namespace http {

// Empty when the address may be fetched, else why not.
std::string UrlRefusal(std::string_view url);

}  // namespace http
