/*
 * Picks every base address once, at construction, from the settings and the server choice, and
 * leaves value escaping to the platform's percent encoder.
 */
#include "client/api/api.h"

#include "platform/http/url.h"

API::API(Server server, const GlobalSettings& settings)
    : serverBase(server),
      url(server == Server::PROD ? settings.PROD_SERVER_BASEURL : settings.DEV_SERVER_BASEURL),
      WebPortal(server == Server::PROD ? settings.PROD_PORTAL_BASEURL : settings.DEV_WEB_BASEURL),
      Player(settings.playerLoginPage),
      Wassenger(settings.wassengerUrl) {}

std::string API::EncodeValue(std::string_view value) { return http::PercentEncode(value); }
