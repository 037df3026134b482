/*
 * Puts each phone service into the static slot of the client service that uses it; a second call
 * replaces the first.
 */
#include "client/phone_services/platform_services.h"

#include "client/phone_services/lumora_language_manager.h"
#include "client/phone_services/open_hyperlinks.h"
#include "client/phone_services/push_messaging_handler.h"
#include "client/phone_services/show_notification.h"
#include "client/phone_services/web_view.h"

void InstallPlatformServices(const phone::PhoneServices& phone) {
  LumoraLanguageManager::InstallPackage(phone.localization);
  WebView::SetBackend(phone.webView);
  WebView::SetScreenSize(phone.device.screenWidth, phone.device.screenHeight);
  OpenHyperlinks::SetLinkOpener(phone.links);
  // Has to happen before the global settings report ready, because the handler looks for its
  // client then.
  PushMessagingHandler::SetPushClient(phone.push);
  ShowNotification::SetBackends(phone.notifications, phone.permissions);
}
