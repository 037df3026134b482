#pragma once
// The stream page: the matches being played now, as streams to watch. "Live" lists
// every running match of the main menu's lobby, "Following" those a friend of the
// player plays in; each item names its players, its mode and end, and how many
// watch it, shows a picture of its kind of match (a trophy for a tournament's, a
// star for a league's, the pitch for the others) on a highlighted row when a
// followed player plays in it, and a press on it watches that match. The list follows the room
// client's listing while the page is shown; the friends come from the game server.

#include <set>
#include <string>
#include <vector>

#include "client/lobby/live_room_page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class StreamPageItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _backgroundImage, _streamThumbnailImage;
  engine::Ref<engine::ui::Text> _streamNameText, _streamDetailText, _streamViewerCountText;
  engine::Ref<engine::ui::Button> watchButton;
  std::string roomName;

  void SetBackgroundImage(const std::string& sprite);
  void SetThumbnailImage(const std::string& sprite);
  void SetStreamName(const std::string& text);
  void SetStreamDetail(const std::string& text);
  void SetStreamViewerCount(const std::string& text);
  // The item's texts and pictures for one running match.
  void Assign(const LiveRoomData& match, bool followed);
};

// The picture of a stream of that kind of match.
const char* StreamThumbnailOf(MatchType type);

// The matches a tab lists: all of them, or those with a followed player.
std::vector<LiveRoomData> StreamsOf(const std::vector<LiveRoomData>& live, const std::set<std::string>* following);

class StreamPage : public RoomListPage {
 public:
  enum class Tab { Live, Following };
  engine::Ref<engine::ui::Button> _backButton, _liveButton, _followingButton;
  engine::Ref<engine::GameObject> _sideMenuContainer, _streamItemContainer;
  engine::Ref<engine::ui::Text> emptyText;
  std::string itemTemplate = "StreamPageItem";

  void ShowTab(Tab tab);
  Tab CurrentTab() const { return tab_; }
  void Refresh() override;
  const std::vector<engine::Ref<StreamPageItem>>& Items() const { return items_; }

 protected:
  void OnAwake() override;
  void OnShown() override;

 private:
  void LoadFollowing();
  void Show(const std::vector<LiveRoomData>& streams);
  bool Followed(const LiveRoomData& match) const;

  Tab tab_ = Tab::Live;
  std::set<std::string> following_;
  std::vector<engine::Ref<StreamPageItem>> items_;
};

void RegisterStreamPageTypes();
