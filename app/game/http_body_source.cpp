/*
 * Fetches a web address for the game: the address is judged first, then a request with time limits
 * goes to the client, and the callback gets either the body or nothing.
 */
#include "app/game/http_body_source.h"

#include "platform/http/url_policy.h"
#include "platform/log/log.h"

void HttpBodySource::Get(const std::string& url, std::function<void(std::optional<std::string>)> done) {
  // A refused address is answered inside this call, before Get returns.
  if (std::string why = http::UrlRefusal(url); !why.empty()) {
    dflog::Warning("not fetched: " + why);
    if (done) done(std::nullopt);
    return;
  }
  http::Request request;
  request.url = url;
  request.connectTimeout = std::chrono::milliseconds(5'000);
  request.totalTimeout = std::chrono::milliseconds(10'000);
  client_->Send(std::move(request), [done = std::move(done)](const http::Response& response) {
    if (!done) return;
    if (response.Finished() && response.status >= 200 && response.status < 300)
      done(response.body);
    else
      done(std::nullopt);
  });
}
