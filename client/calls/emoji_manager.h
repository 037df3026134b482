#pragma once
// The emojis of an online match: a row of the current theme's emojis in the call
// panel. A pressed one goes to the other phone as a text of the match's call and
// pops up for a moment on its sender's side over the call, on both phones. A side
// shows its newest few at once (a flood pushes the oldest out); a key this phone's
// theme lacks, or one from somebody who is neither player, shows nothing. The row
// can be pressed only while the call is in its conference (an emoji that went
// nowhere is not shown as sent), and not by a spectator.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class EmojiManager : public engine::Component {
 public:
  static constexpr size_t kMaxButtons = 5;
  static constexpr size_t kMaxShown = 3;  // on one side at once
  static constexpr double kShownSeconds = 2.5;
  static constexpr double kPause = 1;  // between two emojis one player sends

  engine::Ref<engine::GameObject> _container;       // the row
  engine::Ref<engine::ui::Button> _buttonTemplate;  // hidden, in the row
  engine::Ref<engine::GameObject> _shownTemplate;   // hidden: an emoji as it pops up
  engine::Ref<engine::GameObject> _player1EmojiContainer, _player2EmojiContainer;
  std::vector<engine::Ref<engine::ui::Button>> buttons;  // named "Emoji_<key>"

  // The theme's emojis, key to what it shows: a button each, in the map's order.
  void SetEmojis(std::map<std::string, std::string> texts);
  std::string EmojiText(const std::string& key) const;
  void SetPlayerName(const std::string& player1, const std::string& player2);
  // False when it went nowhere (no call, a pause not over, a key this theme lacks).
  bool SendEmoji(const std::string& key);
  // `sender` is the relay's name for who sent it.
  void ShowEmoji(const std::string& sender, const std::string& key);
  // The emojis a side shows now, oldest first (player 1 or 2).
  std::vector<std::string> Shown(int player) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string LocalName() const;

  std::map<std::string, std::string> emojis_;
  std::string player1_, player2_;
  double sinceSent_ = kPause;
  bool spectating_ = false;
};
