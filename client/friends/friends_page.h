#pragma once
// The friends page: the player's friends as the game server keeps them, each with
// its online mark from the chat and a challenge while online; a search among the
// friends (a second one only after a second), an edit mode whose rows remove a
// friend, and the ways to the add-player search and the players online.

#include <string>
#include <vector>

#include "client/friends/player_list.h"
#include "client/services/page.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

// One friend as the game server answers it.
struct FriendRecord {
  std::string _id, userName, countryOfRecidence;
  template <typename V>
  void Visit(V& v) {
    v("_id", _id);
    v("userName", userName);
    v("countryOfRecidence", countryOfRecidence);
  }
};

class FriendsPage : public Page {
 public:
  static constexpr double kSearchCoolDown = 1;
  static constexpr double kMarksSeconds = 1;

  engine::Ref<engine::ui::InputField> SearchFriendInput;
  engine::Ref<engine::ui::Button> SearchButton, ClearButton, EditButton;
  engine::Ref<engine::ui::Text> TextPanel, pendingText, m_OnlineText;
  PlayerList list;

  void OnToggle(bool on, const StateData& state) override;
  void GetFriends();
  void OnSearchFriend();
  void CancelSearch();
  void ButtonEdit();
  bool EditMode() const { return isEditMode_; }
  bool Searching() const { return isSearch_; }
  void RefreshMarks();

 protected:
  void OnAwake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CheckFriendStatus(bool ok, const std::vector<FriendRecord>& friends);
  void Remove(PlayerRow& row);
  void OnChallenging();

  bool isEditMode_ = false;
  bool isSearch_ = false;
  bool shown_ = false;
  double coolDown_ = 0;
  double sinceMarks_ = 0;
};

void RegisterFriendsPageType();
