// The address rule: https anywhere, plain http on this machine only.

#include "platform/http/url_policy.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlPolicy, PlainHttpOnlyOnThisMachine) {
  // The refused http rows hide the loopback address where a loose match would find it: as the
  // start of a longer name, after a user part, and inside a query. Only the whole host may count.
  const struct {
    const char* url;
    bool allowed;
  } table[] = {
      {"https://time.example.org/api/timezone/Etc/UTC", true},
      {"http://127.0.0.1:8080/api/timezone/Etc/UTC", true},
      {"http://localhost/geo", true},
      {"http://[::1]:9000/geo", true},
      {"http://worldtimeapi.org/api/timezone/Etc/UTC", false},
      {"http://127.0.0.1.evil.example/geo", false},
      {"http://user@127.0.0.1.example/", false},
      {"http://evil.example/?host=127.0.0.1", false},
      {"ftp://127.0.0.1/file", false},
      {"https:///nohost", false},
      {"", false},
  };
  // Compares emptiness only, so the wording of a reason can change freely.
  for (const auto& row : table) EXPECT_EQ(http::UrlRefusal(row.url).empty(), row.allowed) << row.url;
}

}  // namespace
