#pragma once
// Toast messages: a short text shown at the top or bottom of the screen for a few
// seconds, from a localisation key or as given; the last toast's text can be edited
// afterwards (its "#1" placeholder filled in with a number or a cause).

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class SSTools {
 public:
  enum class Position { top = 0, bottom = 1 };
  enum class Time { sixSecond = 0, threeSecond = 1, twoSecond = 2, oneSecond = 3 };

  // The "Message" template: its first child is the panel, and the first child of the
  // panel's first child holds the text. None set: a plain one is made.
  // Where toasts appear (the screen's canvas); none: the scene root.
  static void SetParent(engine::GameObject* canvas);

  static void ShowMessage(const std::string& localizedKey, Position position, Time time);
  static void ShowActualMessage(const std::string& message, Position position, Time time);
  static void ModifyMessage(const std::vector<std::string>& keys, const std::vector<std::string>& values);

  static double Seconds(Time time);
  // The toast shown last, while it is on screen.
  static engine::GameObject* LastToast();
  static std::string LastToastText();
};
