/*
 * Passes the phone's services on to the static classes that use them, so that one call at start-up
 * wires language, web view, links, push and notifications.
 */
#include "client/services/platform/platform_services.h"

#include "client/services/platform/lumora_language_manager.h"
#include "client/services/platform/open_hyperlinks.h"
#include "client/services/platform/push_messaging_handler.h"
#include "client/services/platform/show_notification.h"
#include "client/services/platform/web_view.h"

void InstallPlatformServices(const phone::PhoneServices& phone) {
  // This is the language manager of client/services/platform, not the menu_texts class of the same
  // name.
  LumoraLanguageManager::InstallPackage(phone.localization);
  WebView::SetBackend(phone.webView);
  WebView::SetScreenSize(phone.device.screenWidth, phone.device.screenHeight);
  OpenHyperlinks::SetLinkOpener(phone.links);
  PushMessagingHandler::SetPushClient(phone.push);
  // Notifications need two backends, the notifications themselves and the permissions, so both are
  // handed over together.
  ShowNotification::SetBackends(phone.notifications, phone.permissions);
}
