#include "client/chat/chat_instance.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/chat/chat_block_list.h"
#include "client/chat/chat_record.h"
#include "client/chat/room_network.h"
#include "client/chat/vkr_main_chat.h"
#include "client/lobby/photon_interface.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "client/services/vkr_timer.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

std::function<std::optional<chat::ConnectSettings>()>& SettingsSource() {
  static std::function<std::optional<chat::ConnectSettings>()> source;
  return source;
}

// The chat service sits beside the game backend, on its host, over the same TLS and trust.
std::optional<chat::ConnectSettings> GameSettings() {
  const GlobalSettings& g = GlobalSettings::Instance();
  const bool prod = g.server == GlobalSettings::BACKEND::PROD;
  const std::string& base = prod ? g.PROD_SERVER_BASEURL : g.DEV_SERVER_BASEURL;
  auto endpoint = PhotonInterface::EndpointFor(base, g.trustFile);
  if (!endpoint) return std::nullopt;
  chat::ConnectSettings s;
  s.Server = *endpoint;
  s.Server.Path = "/chat";
  s.AppId = prod ? g.prodChatId : g.devChatId;
  s.AppVersion = "1.0";
  s.Token = APIManager::BareToken();
  s.Status = chat::proto::kOnline;
  return s;
}

std::function<std::unique_ptr<rooms::Transport>()>& TransportSource() {
  static std::function<std::unique_ptr<rooms::Transport>()> source;
  return source;
}

std::function<std::unique_ptr<rtc::NetworkFactory>()>& RoomNetworkSource() {
  static std::function<std::unique_ptr<rtc::NetworkFactory>()> source;
  return source;
}

void NotSent(const std::string& why) {
  std::string line = Localize("Ui.ChatNotSent");
  if (const size_t at = line.find("#1"); at != std::string::npos) line.replace(at, 2, why);
  SSTools::ShowActualMessage(line, SSTools::Position::bottom, SSTools::Time::threeSecond);
}

}  // namespace

void ChatInstance::SetRoomNetworkSource(std::function<std::unique_ptr<rtc::NetworkFactory>()> source) {
  RoomNetworkSource() = std::move(source);
}

void ChatInstance::SetTransportSource(std::function<std::unique_ptr<rooms::Transport>()> source) {
  TransportSource() = std::move(source);
}

void ChatInstance::SetSettingsSource(std::function<std::optional<chat::ConnectSettings>()> source) {
  SettingsSource() = std::move(source);
}

void ChatInstance::Awake() {
  Singleton<ChatInstance>::Awake();
  GetRuntime().DontDestroyOnLoad(&Owner());
  Initialize();
  RtcChannelChatManager* channels = RtcChannelChatManager::Existing();
  if (!channels) channels = Owner().AddComponent<RtcChannelChatManager>();
  globalManager_ = Owner().AddComponent<GlobalChatRoomManager>();
  globalManager_->autoConnect = true;
  channels->globalChatManager = globalManager_.Get();
  // Back from a match: the menu's scene has the global room again.
  sceneListener_ = GetRuntime().sceneLoaded.AddListener([this](engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.Name() == kMatchScene || GlobalRoomWanted() || !globalManager_) return;
    globalManager_->autoConnect = true;
    JoinGlobalRoom();
  });
}

void ChatInstance::JoinGlobalRoom() {
  if (globalRoom_) globalRoom_->Join();
}

void ChatInstance::LeaveGlobalRoom() {
  if (globalRoom_) globalRoom_->Leave();
}

void ChatInstance::Initialize() {
  if (m_ChatClient) return;
  m_ChatClient = std::make_unique<chat::ChatClient>(*this, TransportSource());
  m_ChatClient->PrivateChatHistoryLength = 0;
  m_ChatClient->ChatRegion = "eu";
}

void ChatInstance::SetChatHandler(VKR_MainChat* handler) {
  chatHandler = handler;
  applyChannels_ = true;
  applyWait_ = 0;
}

void ChatInstance::UnSubscribeAll() {
  if (!m_ChatClient) return;
  std::vector<std::string> channels;
  for (const auto& [name, ch] : m_ChatClient->PublicChannels()) channels.push_back(name);
  if (!channels.empty()) m_ChatClient->Unsubscribe(channels);
}

std::vector<std::string> ChatInstance::GetOnlinePlayers(const std::string& channel) const {
  std::vector<std::string> names;
  if (!m_ChatClient) {
    dflog::Error("no chat client for the online players");
    return names;
  }
  const auto add = [&](const std::string& n) {
    if (n != m_ChatClient->UserId() && n != PlayerSettings::LocalPlayerID() && std::find(names.begin(), names.end(), n) == names.end())
      names.push_back(n);
  };
  if (const chat::ChatChannel* ch = m_ChatClient->TryGetChannel(channel))
    for (const std::string& n : ch->Subscribers) add(n);
  // Everyone in the global room is online too, whether or not the channel is subscribed yet.
  if (channel == RtcChatRoom::kGlobalRoom && globalRoom_)
    for (const RtcChatRoom::Player& p : globalRoom_->OnlinePlayers()) add(p.username);
  return names;
}

void ChatInstance::DisableChat() {
  UnSubscribeAll();
  globalRoom_.reset();
  if (m_ChatClient) m_ChatClient->Disconnect(chat::DisconnectCause::ClientDisconnect);
  VKR_Timer::DestroyAll();
}

void ChatInstance::CleanInstance() {
  _clean = true;
  DisableChat();
  GetRuntime().Destroy(&Owner());
}

// No traffic during the log-in and the matchmaking, nor before a player is logged in.
bool ChatInstance::Serviced() const {
  const GAME_STATE s = GameStates::currentState;
  return m_ChatClient && s != GAME_STATE::TAVRINLOGIN && s != GAME_STATE::MATCHMAKING && MainUser::Authenticated();
}

void ChatInstance::Update() {
  if (!Serviced()) return;
  const double dt = engine::Time::UnscaledDeltaTime();
  if (!_clean) KeepGlobalRoom(dt);
  if (m_ChatClient->State() != chat::ChatState::Disconnected) {
    m_ChatClient->Service();
    ResendBlocks(dt);
    if (applyChannels_ && m_ChatClient->CanChat() && chatHandler && (applyWait_ -= dt) <= 0) {
      applyChannels_ = false;
      chatHandler->SetActiveChannel();
    }
    return;
  }
  if (_clean) return;
  if ((retryWait_ -= dt) > 0) return;
  StartConnect();
}

void ChatInstance::KeepGlobalRoom(double dt) {
  if (!globalRoom_) {
    const auto settings = ChatRoomNetworkSettings();
    if (!settings) return;
    const PlayerData* player = MainUser::GetPlayerData();
    RtcChatRoom::Setting global;
    global.RoomName = RtcChatRoom::kGlobalRoom;
    globalRoom_ = std::make_unique<RtcChatRoom>(RoomNetworkSource() ? RoomNetworkSource()() : rtc::MakeRelayNetworkFactory(), *settings,
                                                global, player ? player->countryOfRecidence : "");
    globalRoom_->onPrivate = [this](const std::string& sender, const std::string& record, const std::string& conversation) {
      if (chatHandler) chatHandler->OnPrivateMessage(sender, record, conversation);
    };
    // The room's list can be a moment behind a player leaving it (for her league's room, say):
    // what the room could not hand her goes through the chat service, which finds her wherever
    // she is and answers for itself (a refusal there is told as any other).
    globalRoom_->onPrivateRefused = [this](const std::string& target, const std::string& record, const std::string& why) {
      if (!record.empty() && m_ChatClient && m_ChatClient->CanChat() && m_ChatClient->SendPrivateMessage(target, record)) {
        dflog::Info("chat: a private record the global room could not deliver goes through the chat service");
        return;
      }
      OnPrivateRefused(target, record, 0, why);
    };
    if (GlobalRoomWanted()) globalRoom_->Join();
  }
  globalRoom_->Update(dt);
}

void ChatInstance::BlockChanged(const std::string& player, bool blocked) {
  blockChanged_.insert(player);
  if (m_ChatClient && m_ChatClient->CanChat()) m_ChatClient->BlockUsers({player}, blocked);
}

// The phone's list is the player's word: once the service's rate allows, it gets the
// whole of it again, with every player let through since the connection was made.
void ChatInstance::ResendBlocks(double dt) {
  if (!resendBlocks_ || !m_ChatClient->CanChat() || (blockWait_ -= dt) > 0) return;
  resendBlocks_ = false;
  const std::vector<std::string> blocked = chat_block::Blocked(PlayerSettings::LocalPlayerID());
  std::vector<std::string> through;
  for (const std::string& name : blockChanged_)
    if (std::find(blocked.begin(), blocked.end(), name) == blocked.end()) through.push_back(name);
  m_ChatClient->BlockUsers(blocked, true);
  m_ChatClient->BlockUsers(through, false);
}

void ChatInstance::StartConnect() {
  const auto settings = SettingsSource() ? SettingsSource()() : GameSettings();
  retryWait_ = retryPause_;
  retryPause_ = std::min(retryPause_ * 2, kLastRetrySeconds);
  if (!settings) {
    dflog::Error("the chat service's address cannot be made from the game server's");
    return;
  }
  // With players blocked, the connection comes in invisible and shows itself once the
  // service holds the list: those blocked never see it online, not even for a moment.
  chat::ConnectSettings s = *settings;
  if (!chat_block::Blocked(PlayerSettings::LocalPlayerID()).empty()) s.Status = chat::proto::kInvisible;
  const bool sent = m_ChatClient->Connect(s);
  dflog::Info(sent ? "chat: connecting" : "chat: connect refused");
}

void ChatInstance::OnConnected() {
  retryPause_ = kFirstRetrySeconds;
  // A fresh connection holds no list until this one.
  blockChanged_.clear();
  resendBlocks_ = false;
  blockPause_ = kFirstBlockRetrySeconds;
  // Before any channel is subscribed: the history the service gives is then without them.
  if (const auto blocked = chat_block::Blocked(PlayerSettings::LocalPlayerID()); !blocked.empty()) {
    m_ChatClient->BlockUsers(blocked, true);
    m_ChatClient->SetOnlineStatus(chat::proto::kOnline);
  }
  applyChannels_ = chatHandler.Get() != nullptr;
  if (chatHandler) chatHandler->OnConnected();
}

void ChatInstance::OnDisconnected() {
  if (chatHandler) chatHandler->OnDisconnected();
  if (_clean) GetRuntime().Destroy(&Owner());
}

void ChatInstance::OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                                 const std::vector<std::string>& messages) {
  if (chatHandler) chatHandler->OnGetMessages(channel, senders, messages);
}

void ChatInstance::OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) {
  if (chatHandler) chatHandler->OnPrivateMessage(sender, message, channelName);
}

// A line the service refused (a limit) was not delivered: the player is told, nothing
// claims it went. A refused private record comes to OnPrivateRefused first.
void ChatInstance::OnRequestFailed(uint8_t request, int16_t code, const std::string& message) {
  dflog::Warning("chat: " + message);
  if (request == chat::proto::Publish::kType) NotSent(message);
  // A block or let-through held back is not lost: the list goes again after a pause.
  if (request == chat::proto::BlockUsers::kType && code == chat::proto::codes::kRateLimited && !resendBlocks_) {
    resendBlocks_ = true;
    blockWait_ = blockPause_;
    blockPause_ = std::min(blockPause_ * 2, kLastBlockRetrySeconds);
  }
}

// A mention's notice to a player not online is no line of the player's: the line itself
// went to the channel, so nothing is said.
void ChatInstance::OnPrivateRefused(const std::string&, const std::string& message, int16_t, const std::string& why) {
  if (!message.empty() && ChatData::Parse(message).Type() == ChatType::Mention) {
    dflog::Info("chat: a mention's notice was not delivered: " + why);
    return;
  }
  NotSent(why);
}

void ChatInstance::OnDestroy() {
  GetRuntime().sceneLoaded.RemoveListener(sceneListener_);
  globalRoom_.reset();
  if (m_ChatClient) m_ChatClient->Disconnect(chat::DisconnectCause::ClientDisconnect);
  m_ChatClient.reset();
}

void ChatInstance::OnApplicationQuit() {
  if (m_ChatClient) m_ChatClient->Disconnect(chat::DisconnectCause::ClientDisconnect);
}
