#pragma once
// The phone services of a desktop run, built from the settings in one place.
// Shared, so that client services can hold the ones they use.

#include <memory>

#include "platform/phone/config.h"
#include "platform/phone/device_info.h"
#include "platform/http/http_client.h"
#include "platform/phone/gallery_picker.h"
#include "platform/phone/link_opener.h"
#include "platform/phone/localization.h"
#include "platform/phone/mail.h"
#include "platform/phone/notifications.h"
#include "platform/phone/permissions.h"
#include "platform/phone/poster.h"
#include "platform/phone/push_client.h"
#include "platform/phone/web_view.h"

namespace phone {

struct PhoneServices {
  DeviceInfo device;
  std::shared_ptr<LinkOpener> links;
  std::shared_ptr<WebView> webView;  // opens through `links`
  std::shared_ptr<PushClient> push;
  std::shared_ptr<Notifications> notifications;
  std::shared_ptr<Permissions> permissions;
  std::shared_ptr<GalleryPicker> gallery;
  std::shared_ptr<MailSender> mail;
  std::shared_ptr<Localization> localization;
};

// Where push messages come from: the push service over `http` at the address `url`
// gives (read when the push client is set up). Without a client, pushes arrive only
// through the desktop's own developer tools.
struct PushService {
  std::shared_ptr<http::HttpClient> http;
  std::function<std::string()> url;
};

// Settings: those of ReadDesktopDeviceInfo and MailSettings, "links.opener"
// (default "xdg-open"), "gallery.image" (the file the picker hands out).
// Localisation data is read from <content dir>/localisation; when it cannot be
// read the error is logged and texts show their keys.
// "push.poll_ms" (default 2000): how often the push service is asked for news.
PhoneServices MakeDesktopPhone(const Config& config, Poster toMainLoop, DesktopNotifications::Sink notificationSink = {},
                               PushService push = {});

}  // namespace phone
