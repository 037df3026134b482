#pragma once
// Makes the links of a text open the chat's player menu for the user whose
// identifier the link carries.

#include <functional>
#include <string>

#include "client/phone_services/linked_text.h"

class OpenProfileText : public engine::Component {
 public:
  // The chat widget's ShowPlayerMenu(user id).
  using PlayerMenu = std::function<void(const std::string& userId)>;
  static void SetPlayerMenu(PlayerMenu menu);

  void OnPointerClick(const PointerEventData& pointer);
};
