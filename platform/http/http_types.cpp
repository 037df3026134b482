/*
 * Implements header lookup and editing, form bodies and the printable names of methods and states.
 * Request and Response share one case-blind header search.
 */
#include "platform/http/http_types.h"

#include <algorithm>

#include "platform/http/url.h"

namespace http {
namespace {

// The first match wins and its value is copied out, so the result outlives the list.
std::optional<std::string> FindHeader(const std::vector<Header>& headers, std::string_view name) {
  for (const auto& header : headers)
    if (SameHeaderName(header.name, name)) return header.value;
  return std::nullopt;
}

}  // namespace

std::string_view MethodName(Method method) {
  switch (method) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Put: return "PUT";
    case Method::Delete: return "DELETE";
  }
  return "GET";
}

std::string_view StateName(RequestState state) {
  switch (state) {
    case RequestState::Initial: return "Initial";
    case RequestState::Queued: return "Queued";
    case RequestState::Processing: return "Processing";
    case RequestState::Finished: return "Finished";
    case RequestState::Error: return "Error";
    case RequestState::Aborted: return "Aborted";
    case RequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case RequestState::TimedOut: return "TimedOut";
  }
  return "Unknown";
}

bool SameHeaderName(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a holds.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Only ASCII letters are folded, whatever the locale.
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

void Request::SetHeader(std::string_view name, std::string value) {
  for (auto& header : headers) {
    if (SameHeaderName(header.name, name)) {
      // The header keeps its place and the spelling it was first given; only the value changes.
      header.value = std::move(value);
      return;
    }
  }
  headers.push_back({std::string(name), std::move(value)});
}

void Request::RemoveHeader(std::string_view name) {
  // Unlike SetHeader, which stops at the first match, this drops every header of that name.
  std::erase_if(headers, [&](const Header& h) { return SameHeaderName(h.name, name); });
}

std::optional<std::string> Request::HeaderValue(std::string_view name) const {
  return FindHeader(headers, name);
}

void Request::SetForm(const FormFields& fields) {
  body = EncodeForm(fields);
  // A later SetBody() changes only the bytes, so this content type stays until it is set again.
  SetHeader("Content-Type", std::string(kFormContentType));
}

std::optional<std::string> Response::HeaderValue(std::string_view name) const {
  return FindHeader(headers, name);
}

}  // namespace http
