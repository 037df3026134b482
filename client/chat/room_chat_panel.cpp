#include "client/chat/room_chat_panel.h"

#include "client/api/player_data.h"
#include "client/chat/room_network.h"
#include "client/services/localized_text.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rich_text.h"

namespace {

std::function<std::unique_ptr<rtc::NetworkFactory>()>& NetworkSource() {
  static std::function<std::unique_ptr<rtc::NetworkFactory>()> source;
  return source;
}

// In a league's or a tournament's room the player is no longer in the global one: the
// next scene's loading brings him back (private records go through the chat service meanwhile).
void EndGlobalRoom() {
  RtcChannelChatManager* channels = RtcChannelChatManager::Existing();
  LumoraRtcChatManager* global = channels ? channels->globalChatManager.Get() : nullptr;
  if (!global) return;
  global->autoConnect = false;
  global->Leave();
}

}  // namespace

void RoomChatPanel::SetNetworkSource(std::function<std::unique_ptr<rtc::NetworkFactory>()> source) {
  NetworkSource() = std::move(source);
}

void RoomChatPanel::Start() {
  engine::Ref<RoomChatPanel> self(this);
  const auto on = [&](engine::Ref<engine::ui::Button>& b, std::function<void()> f) {
    if (b) listeners_.push_back({b, b->onClick.AddListener(std::move(f))});
  };
  on(open, [self] { if (self) self->Show(true); });
  on(close, [self] { if (self) self->Show(false); });
  on(send, [self] { if (self) self->Send(); });
  if (input) {
    input->characterLimit = static_cast<int>(RtcChatRoom::kMaxTextLength);
    input->onSubmit.AddListener([self](const std::string&) { if (self) self->Send(); });
  }
  Show(false);
}

void RoomChatPanel::Show(bool shown) {
  if (panel) panel->SetActive(shown);
  // Opened again, a room refused before is asked for again (the player may have signed up since).
  if (shown && room_ && room_->Forbidden()) room_->Join();
  if (shown) Redraw();
}

void RoomChatPanel::Update() {
  const std::string name = roomName ? roomName() : std::string();
  if (room_ && room_->RoomName() != name) room_.reset(), lines_.clear();
  if (!room_ && !name.empty()) {
    const auto settings = ChatRoomNetworkSettings();
    if (!settings || settings->Token.empty()) return;
    RtcChatRoom::Setting setting;
    setting.RoomName = name;
    const PlayerData* player = MainUser::GetPlayerData();
    room_ = std::make_unique<RtcChatRoom>(NetworkSource() ? NetworkSource()() : rtc::MakeRelayNetworkFactory(), *settings, setting,
                                          player ? player->countryOfRecidence : "");
    engine::Ref<RoomChatPanel> self(this);
    room_->onPublic = [self](const RtcChatRoom::Line& l) {
      if (!self) return;
      self->lines_.push_back(engine::ui::EscapeRichText(l.sender + ": " + l.text));
      if (self->lines_.size() > kLinesShown) self->lines_.erase(self->lines_.begin());
      self->Redraw();
    };
    room_->onPlayerListRefreshed = [self] { if (self) self->Redraw(); };
    room_->onListed = EndGlobalRoom;
    room_->Join();
    Redraw();
  }
  if (room_) {
    const bool was = room_->Connected(), wasForbidden = room_->Forbidden();
    room_->Update(engine::Time::UnscaledDeltaTime());
    if (room_ && (was != room_->Connected() || wasForbidden != room_->Forbidden())) Redraw();
  }
}

void RoomChatPanel::Send() {
  if (!input || !room_) return;
  if (room_->SendPublic(input->GetText())) input->SetTextWithoutNotify("");
}

void RoomChatPanel::Redraw() {
  if (state) state->SetText(StateLine());
  if (!log) return;
  std::string shown;
  for (const std::string& l : lines_) shown += (shown.empty() ? "" : "\n") + l;
  log->SetText(shown);
}

std::string RoomChatPanel::StateLine() const {
  if (!room_) return Localize("Ui.RoomChatNone");
  if (room_->Forbidden()) return Localize("Ui.RoomChatMembersOnly");
  if (!room_->Connected()) return Localize("Ui.RoomChatConnecting");
  const size_t others = room_->OnlinePlayers().size();
  std::string line = Localize(others == 1 ? "Ui.RoomChatOneOther" : "Ui.RoomChatOthers");
  if (const size_t at = line.find("#1"); at != std::string::npos) line.replace(at, 2, std::to_string(others));
  return line;
}

void RoomChatPanel::OnDestroy() {
  for (auto& [b, id] : listeners_)
    if (b) b->onClick.RemoveListener(id);
  room_.reset();
}
