#include "platform/phone/desktop_phone.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/phone/desktop_link_opener.h"
#include "platform/phone/http_push_client.h"
#include "platform/phone/smtp_mail_sender.h"

namespace phone {

PhoneServices MakeDesktopPhone(const Config& config, Poster toMainLoop, DesktopNotifications::Sink notificationSink,
                               PushService push) {
  PhoneServices phone;
  phone.device = ReadDesktopDeviceInfo(config);
  phone.links = std::make_shared<DesktopLinkOpener>(config.GetOr("links.opener", "xdg-open"));
  phone.webView = std::make_shared<DesktopWebView>(phone.links, toMainLoop);
  if (push.http)
    phone.push = std::make_shared<HttpPushClient>(toMainLoop, std::move(push.http), std::move(push.url),
                                                  std::chrono::milliseconds(std::max(100, config.GetInt("push.poll_ms", 2000))));
  else
    phone.push = std::make_shared<DesktopPushClient>(toMainLoop);
  phone.notifications = std::make_shared<DesktopNotifications>(std::move(notificationSink));
  phone.permissions = std::make_shared<DesktopPermissions>();
  phone.gallery = std::make_shared<DesktopGalleryPicker>(config.GetOr("gallery.image", ""), toMainLoop);
  phone.mail = std::make_shared<SmtpMailSender>(MailSettings::FromConfig(config), toMainLoop);

  std::string error;
  auto data = LoadLocalization(phone.device.dataPath + "/localisation", &error);
  if (!data) dflog::Error("localisation data not loaded: " + error);
  phone.localization = std::make_shared<Localization>(data ? std::move(*data) : LocalizationData{});
  return phone;
}

}  // namespace phone
