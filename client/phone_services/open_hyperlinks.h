#pragma once
// Makes the links of a text open in the phone's browser; only http and https
// addresses are opened (others are refused with a logged line).

#include <memory>

#include "client/phone_services/linked_text.h"
#include "platform/phone/link_opener.h"

class OpenHyperlinks : public engine::Component {
 public:
  static void SetLinkOpener(std::shared_ptr<phone::LinkOpener> opener);
  // Opens an address in the phone's browser; false when there is no opener or it refused.
  static bool Open(std::string_view url);
  void OnPointerClick(const PointerEventData& pointer);
};
