#pragma once
// The HTTP backend of the running game, chosen here and nowhere else. Services that
// are not handed a client by the app make theirs with this.

#include <memory>

#include "platform/http/http_client.h"

namespace http {

std::unique_ptr<HttpClient> MakeDefaultClient();
// The authority file the clients made from now on trust instead of the
// system's (the local server's CA); empty: the system's authorities.
void SetDefaultTrust(std::string caFile);

}  // namespace http
