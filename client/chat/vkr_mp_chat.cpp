#include "client/chat/vkr_mp_chat.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/chat/chat_record.h"
#include "client/chat/room_network.h"
#include "client/lobby/photon_interface.h"
#include "client/match/game_manager.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/services/vkr_timer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/render/audio_source.h"
#include "platform/log/log.h"


namespace {

// The kick-off caption and countdown hold the top of the pitch while they are up.
bool KickOffShown() {
  const UI_Manager* ui = UI_Manager::Instance();
  if (ui && ui->OpenWidgets.count(Widget_ID::MatchStartCountdown)) return true;
  const engine::GameObject* caption = engine::Runtime::Get().FindObject("KickOffCaption");
  return caption && caption->ActiveInHierarchy();
}

}  // namespace

// After `seconds`, once the kick-off no longer holds the top; a hint over it would be
// pushed down the pitch, away from the top where it belongs.
void VKR_MPChat::ShowChatHint(double seconds) {
  engine::Ref<VKR_MPChat> self(this);
  VKR_Timer::In(seconds, VKR_Timer::Named("PressEnterToChat", [self] {
                  if (!self) return;  // the match is over
                  if (KickOffShown()) return self->ShowChatHint(kHintRecheckSeconds);
                  SSTools::ShowMessage("Widget.Message.PressEnterToChat", SSTools::Position::top, SSTools::Time::oneSecond);
                }));
}

bool VKR_MPChat::MessageOK(int sender, const std::string& text) const {
  if (std::find(m_MutedPlayers.begin(), m_MutedPlayers.end(), sender) != m_MutedPlayers.end()) return false;
  return text.find("jar jar binks") == std::string::npos && text.find("f00k") == std::string::npos;
}

void VKR_MPChat::Start() {
  const GameManager* gm = GameManager::Existing();
  const PlayerMatchData* me = gm ? gm->recentMatch.LocalPlayer() : nullptr;
  const PlayerMatchData* other = gm ? gm->recentMatch.OtherPlayer() : nullptr;
  const auto settings = ChatRoomNetworkSettings();
  // Only an online match with two players has a room to chat in.
  const bool online = me && other && !gm->recentMatch.roomName.empty() && settings && !settings->Token.empty();
  if (panel) panel->SetActive(online);
  if (!online) return;
  local_ = me->userName;
  // The match's first player (its left side) hosts the room; both phones agree on who that is.
  player0_ = gm->recentMatch.GetPlayerMatchData().front().userName;
  room_ = std::make_unique<MatchChatRoom>(rtc::MakeRelayNetworkFactory(), *settings, gm->recentMatch.roomName, player0_ == local_,
                                          me->userName, other->userName);
  engine::Ref<VKR_MPChat> self(this);
  room_->onState = [self](const std::string& s) {
    if (self && self->state) self->state->SetText(s);
  };
  // A moment after the other player is in, a hint how to chat shows at the top for a second.
  room_->onJoined = [self] {
    if (self) self->ShowChatHint(1);
  };
  room_->onPublic = [self](const std::string& sender, const std::string& record) {
    if (!self) return;
    const ChatData r = ChatData::Parse(record);
    if (r.Type() == ChatType::Global && self->MessageOK(1, r.GetMessage())) {
      self->AddGameMessage(sender, r.GetMessage().substr(0, MaxMessageLength - 1));
      self->PlaySound(self->ChatSound);
    }
  };
  if (state) state->SetText(Localize("Ui.MatchChatConnecting"));
  if (send) listeners_.push_back({send, send->onClick.AddListener([self] { if (self) self->Send(); })});
  if (input) {
    input->characterLimit = static_cast<int>(MaxMessageLength);
    input->onSubmit.AddListener([self](const std::string&) { if (self) self->Send(); });
    // A line that reaches the limit loses its last character.
    input->onValueChanged.AddListener([self](const std::string& text) {
      if (!self || !self->input || text.size() < MaxMessageLength) return;
      self->input->SetTextWithoutNotify(text.substr(0, MaxMessageLength - 1));
      self->PlaySound(self->ChatErrorSound);
    });
  }
}

void VKR_MPChat::OnDestroy() {
  for (auto& [b, id] : listeners_)
    if (b) b->onClick.RemoveListener(id);
  room_.reset();
}

void VKR_MPChat::Update() {
  if (room_) room_->Update(engine::Time::UnscaledDeltaTime());
}

void VKR_MPChat::Send() {
  if (!input) return;
  const std::string line = input->GetText();
  input->SetTextWithoutNotify("");
  if (line.empty()) return;
  if (!MessageOK(-1, line)) return PlaySound(FilterMode == MessageFilterBehavior::Alert ? ChatErrorSound : ChatSound);
  AddGameMessage(local_, line);
  PlaySound(ChatSound);
  if (room_) room_->SendPublic(ChatData::CreateMessage(ChatType::Global, line));
}

void VKR_MPChat::PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  auto* source = Owner().GetComponent<render::AudioSource>();
  if (!source) source = Owner().AddComponent<render::AudioSource>();
  if (source->IsPlaying()) return;
  source->clip = clip;
  source->Play();
}

void VKR_MPChat::AddGameMessage(const std::string& sender, const std::string& message) {
  m_Messages.push_back(engine::ui::EscapeRichText(sender) + ": " + engine::ui::EscapeRichText(message));
  while (m_Messages.size() > kLinesKept) m_Messages.pop_front();
  Redraw();
}

void VKR_MPChat::Redraw() {
  if (!log) return;
  std::string shown;
  const size_t from = m_Messages.size() > kLinesShown ? m_Messages.size() - kLinesShown : 0;
  for (size_t i = from; i < m_Messages.size(); ++i) shown += (shown.empty() ? "" : "\n") + m_Messages[i];
  log->SetText(shown);
}
