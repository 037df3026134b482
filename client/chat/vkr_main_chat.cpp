/*
 * Sends the local player's public lines, private records and play requests, and handles incoming
 * private records by their type. Play requests live in m_challengeData, where player1 asked and
 * player2 was asked; an empty player2 marks an open offer. Answers, start records and offer checks
 * are all matched against that list, and a start record with a new secret begins the match. A
 * private record also comes back to its own sender, so most handlers first tell an echo from
 * another player's record. Start registers the object with ChatInstance and OnDestroy withdraws
 * it.
 */
#include "client/chat/vkr_main_chat.h"

#include <chrono>
#include <openssl/rand.h>

#include "client/chat/chat_block_list.h"
#include "client/chat/chat_instance.h"
#include "client/chat/private_conversations.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/ui_manager.h"
#include "client/services/vkr_global_event.h"
#include "client/widgets/information_widget.h"
#include "client/assets/asset_downloader.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby_pages/status_views.h"
#include "platform/engine/scene.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"

namespace {

void Toast(const std::string& key) { SSTools::ShowMessage(key, SSTools::Position::bottom, SSTools::Time::threeSecond); }

void Inform(const std::string& title, const std::string& text) {
  InformationWidget::Info info;
  info.title = title;
  info.content = text;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// A match agreed in the chat: the room is named by the secret, its rules are the offer's.
void TryPlayWithFriends(const ChallengeContent& content, const std::string& secret) {
  GameManager* gm = GameManager::Instance();
  // The order matters: the last match is cleared before the new one is written, and recentMatch is
  // replaced as a whole before its gameData is filled in, or the rules would be lost.
  gm->ClearLastMatch();
  // An offer that carries no source is treated as a private one.
  gm->recentMatch = RecetMatch(secret, content.source == ChallengeSource::None ? ChallengeSource::Private : content.source);
  gm->recentMatch.gameData = GameData(content.game, content.amount, content.matchType, content.gameConfig, false,
                                      content.stadium, content.maxChallenge, MatchInfo{},
                                      std::vector<RequestData>{RequestData{"mode", "normal"}});
  GameManager::SelectedConfig(content.gameConfig);
  dflog::Info("play with friends: game " + content.game);
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->ClearAllWidgets();
}

}  // namespace

bool VKR_MainChat::InMatchScene() const {
  // ActiveScene is asked for only when some scene is loaded.
  return !GetRuntime().LoadedScenes().empty() && GetRuntime().ActiveScene().Name() == ChatInstance::kMatchScene;
}

void VKR_MainChat::Awake() {
  if (!GetRuntime().LoadedScenes().empty()) Owner().SetName("VKR_MainChat_" + GetRuntime().ActiveScene().Name());
}

void VKR_MainChat::Start() {
  ChatInstance::Instance()->SetChatHandler(this);
  OnStart();
}

void VKR_MainChat::OnDestroy() {
  // Withdraws only its own registration: if another chat object has registered in the meantime,
  // that one stays.
  if (ChatInstance* chat = ChatInstance::Existing(); chat && chat->chatHandler.Get() == this) chat->chatHandler = nullptr;
}

// The localId hook, when set, takes the place of the player settings; nowMs, buildCode, inRoom and
// startMatch work the same way for their values or actions.
std::string VKR_MainChat::LocalId() const { return localId ? localId() : PlayerSettings::LocalPlayerID(); }

// Milliseconds, from the first source that has them: the hook, the chat server's clock unless it
// reads 0, then this phone's clock. Stamps written on one phone are compared on another, so a
// shared server clock keeps their ages meaningful.
int64_t VKR_MainChat::NowMs() const {
  if (nowMs) return nowMs();
  if (ChatInstance* chat = ChatInstance::Existing(); chat && chat->Client() && chat->Client()->ServerTimeMs() != 0)
    return chat->Client()->ServerTimeMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void VKR_MainChat::SendPublicMessage(const std::string& message, const std::string& channel) {
  chat::ChatClient* client = ChatInstance::Existing() ? ChatInstance::Existing()->Client() : nullptr;
  if (client && client->PublishMessage(channel, message)) {
    // Mentioned players are told only after the line itself was published, each with a private
    // record of its own.
    for (const std::string& name : Mentions(message, LocalId())) SendPrivateMessage(name, ChatData::CreateJSON(ChatType::Mention));
    return;
  }
  InformationWidget::Info info;
  info.title = "Send Chat Failed";
  info.content = "Could not send chat, please restart the app";
  info.okLable = "Ok";
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

void VKR_MainChat::SendPrivate(const std::string& target, ChatType chatType, const std::string& message) {
  if (!ChatInstance::Existing() || !ChatInstance::Existing()->Client()) {
    dflog::Error("Could not connect to chat server, please try it again");
    return;
  }
  SendPrivateMessage(target, ChatData::CreateMessage(chatType, message));
}

// Private records go over the global chat room to an addressee who is in it,
// otherwise through the chat service. Either hands them to that player alone and
// echoes them back only once it has delivered them.
bool VKR_MainChat::SendPrivateMessage(const std::string& target, const std::string& message) {
  ChatInstance* chat = ChatInstance::Existing();
  // The room returns false for an addressee who is not in it, and the record then falls through to
  // the chat service. A record the room takes is not sent a second time.
  if (chat && chat->GlobalRoom() && chat->GlobalRoom()->SendPrivateMessage(target, message)) {
    dflog::Info("chat: a private record over the global room");
    return true;
  }
  chat::ChatClient* client = chat ? chat->Client() : nullptr;
  return client && client->SendPrivateMessage(target, message);
}

void VKR_MainChat::OnConnected() { dflog::Info("chat connected"); }

void VKR_MainChat::SetActiveChannel() {
  if (ChatInstance* chat = ChatInstance::Existing()) chat->UnSubscribeAll();
  StatusIndicator::ChangePwfChatStatus(true);
}

void VKR_MainChat::ConnectTo(const std::string& channel, int lastMessageID, int historyID) {
  if (ChatInstance* chat = ChatInstance::Existing(); chat && chat->Client())
    chat->Client()->Subscribe({channel}, lastMessageID, historyID, true);
}

void VKR_MainChat::OnDisconnected() {
  StatusIndicator::ChangePwfChatStatus(false);
  dflog::Info("chat disconnected in state " + std::string(GameStateName(GameStates::currentState)));
  ClearPWFRequest();
}

void VKR_MainChat::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                                 const std::vector<std::string>& messages) {
  // Public lines are not added while the match scene is active.
  if (InMatchScene()) return;
  VKR_MainChatInput* input = VKR_MainChatInput::Existing();
  if (!input) return;
  // Senders and messages are parallel lists; if their lengths differ, the surplus is ignored, so
  // three senders with two messages add two lines.
  for (size_t i = 0; i < messages.size() && i < senders.size(); ++i) input->AddChatMessage(senders[i], messages[i], channelName);
}

// Gets other players' records and the echoes of one's own. For an echo, channelName is the
// addressee, which is how a sent text finds its conversation.
void VKR_MainChat::OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) {
  const ChatData record = ChatData::Parse(message);
  const bool fromOther = sender != LocalId();
  if (fromOther && chat_block::IsBlocked(LocalId(), sender)) {
    // Nothing of a blocked player is shown; a challenge gets its answer at once.
    if (record.Type() == ChatType::PrivateChallenge) DeclinePWFRequest(sender, "");
    return;
  }
  switch (record.Type()) {
    case ChatType::PM:
      // Filed under the other player: the author, or for one's own echo the addressee.
      PrivateConversations::Get().Add(LocalId(), fromOther ? sender : channelName, sender, record.GetMessage(), fromOther);
      if (onDirectText) onDirectText(sender, channelName, record.GetMessage());
      // One's own echo is filed above but raises no counter.
      if (fromOther) {
        VKR_GlobalEvent<int>::Send("Mention", 1);
        VKR_GlobalEvent<std::string>::Send("PM", sender);
        VKR_GlobalEvent<int>::Send("pm_tab", 1);
      }
      break;
    case ChatType::Mention:
      if (fromOther) {
        // Kept in the store as well as sent as an event, because UnreadBadge::Held starts from the
        // stored number when a badge is enabled later.
        ++PrivateConversations::Get().mentions;
        VKR_GlobalEvent<int>::Send("Mention", 1);
      }
      break;
    case ChatType::Emoji:
      if (onEmoji) onEmoji(sender, channelName, record.GetMessage());
      break;
    case ChatType::PrivateChallenge: OnPrivateChallenge(sender, record); break;
    case ChatType::ChallengeResponse: OnAnswer(sender, record, false); break;
    case ChatType::ChallengeStart: OnAnswer(sender, record, true); break;
    case ChatType::Cantplay:
      // The echo of one's own refusal is left out; it would otherwise be reported as a refusal of
      // a request this player made.
      if (fromOther) OnCantPlay(record);
      break;
    case ChatType::CheckMatch: OnCheck(sender, record, false); break;
    case ChatType::ResponseCheckMatch: OnCheck(sender, record, true); break;
    default: break;
  }
}

// ---- play requests ----

ChallengeData& VKR_MainChat::LogPWFRequest(const std::string& player1, const std::string& player2,
                                           const ChallengeContent& content) {
  // One entry per pair of players: a repeated request replaces the earlier one and moves to the
  // end. Open offers all have an empty player2, so a new one replaces the last even when it is for
  // another game. The returned reference points into the list and holds only until the list
  // changes.
  std::erase_if(m_challengeData, [&](const ChallengeData& d) { return d.player1 == player1 && d.player2 == player2; });
  m_challengeData.push_back({player1, player2, content, false});
  return m_challengeData.back();
}

// Gives the earliest logged match, or null. The pointer goes into m_challengeData, so it must not
// be kept across a change to the list.
ChallengeData* VKR_MainChat::GetChallengeDataByPlayer1(const std::string& userID) {
  for (ChallengeData& d : m_challengeData)
    if (d.player1 == userID) return &d;
  return nullptr;
}

ChallengeData* VKR_MainChat::GetChallengeDataByPlayer2(const std::string& userID) {
  for (ChallengeData& d : m_challengeData)
    if (d.player2 == userID) return &d;
  return nullptr;
}

bool VKR_MainChat::SendPWFRequestTo(const std::string& receiverId, const ChallengeContent& content) {
  // Checked before logging, since an empty receiver would be recorded as an open offer.
  if (receiverId.empty() || receiverId == LocalId()) return false;
  // Logged before sending, so the entry is there when an answer arrives.
  LogPWFRequest(LocalId(), receiverId, content);
  return SendPrivateMessage(receiverId, ChatData::CreateJSON(ChatType::PrivateChallenge, content));
}

bool VKR_MainChat::SendPublicMatchMessage(const ChallengeContent& content, const std::string& channel) {
  chat::ChatClient* client = ChatInstance::Existing() ? ChatInstance::Existing()->Client() : nullptr;
  // The offer is logged only once it is published, so a failed publish leaves nothing that OnCheck
  // would report as available.
  if (!client || !client->PublishMessage(channel, ChatData::CreateJSON(ChatType::PublicChallenge, content))) return false;
  LogPWFRequest(LocalId(), "", content);
  return true;
}

// Once OnAnswer has written a player2 the offer no longer matches here, which is what closes it to
// later players.
ChallengeData* VKR_MainChat::OpenOffer(const std::string& gameID) {
  const std::string local = LocalId();
  for (ChallengeData& d : m_challengeData)
    if (d.player1 == local && d.player2.empty() && d.content.game == gameID) return &d;
  return nullptr;
}

std::string VKR_MainChat::AcceptRecord(ChatType type, bool now, ChallengeSource source, const ChallengeData& data) {
  AcceptMatch a;
  a.source = source;
  a.challengeData = data;
  a.now = now;
  // Both phones take the match's secret from this one record, the sender from its echo, so they
  // end up with the same one. Every call makes a new secret.
  a.secret = GameManager::GenerateSecret();
  // In seconds, so 1500 ms is stored as 1.5. OnAnswer converts its own time the same way, while
  // the stamp of a ChallengeContent is compared in milliseconds.
  a.stamp = static_cast<double>(NowMs()) / 1000.0;
  return ChatData::CreateJSON(type, a);
}

void VKR_MainChat::AcceptRequest(bool now, const ChallengeData& challengeData, ChallengeSource source) {
  if (now && GameManager::Existing() && GameManager::Existing()->recentMatch.gameData.matchType != MatchType::pwf)
    GameManager::Existing()->recentMatch.gameData.matchType = MatchType::pwf;
  SendPrivateMessage(challengeData.player1, AcceptRecord(ChatType::ChallengeResponse, now, source, challengeData));
}

// Only sends. The match begins on this phone too when the record comes back and reaches OnAnswer.
void VKR_MainChat::StartPWFRequest(bool now, ChallengeSource source, const ChallengeData& challengeData) {
  SendPrivateMessage(challengeData.player1, AcceptRecord(ChatType::ChallengeStart, now, source, challengeData));
}

// The reason is shown to the challenger by OnCantPlay; a blocked player's challenge is answered
// with an empty one.
void VKR_MainChat::DeclinePWFRequest(const std::string& userID, const std::string& reason) {
  SendPrivateMessage(userID, ChatData::CreateMessage(ChatType::Cantplay, reason));
}

void VKR_MainChat::CheckPublicMatch(const std::string& receiver, const std::string& gameID) {
  // The opponent field names the receiver, because OnCheck drops any check that does not carry the
  // reader's own id. When bobo asks ann it holds "ann", and ann's reply holds "bobo".
  SendPrivateMessage(receiver, ChatData::CreateJSON(ChatType::CheckMatch, CheckMatch{ChallengeSource::None, receiver, gameID, false}));
}

void VKR_MainChat::ResponseMatchCheck(const std::string& receiver, const std::string& gameID, bool available) {
  SendPrivateMessage(receiver, ChatData::CreateJSON(ChatType::ResponseCheckMatch, CheckMatch{ChallengeSource::None, receiver, gameID, available}));
}

void VKR_MainChat::OnPrivateChallenge(const std::string& sender, const ChatData& record) {
  const auto content = record.GetContent<ChallengeContent>();
  if (!content) return;
  // Staleness and the build first: a request dropped here changes nothing on this phone.
  if (NowMs() - content->stamp > kRequestLifetimeMs) return;
  // The echo of one's own challenge confirms the sending and stops here, before the list is
  // touched.
  if (sender == LocalId()) {
    Toast("Widget.Message.ChallengeHasBeenSent");
    return;
  }
  // Taken from the hook, else from the downloaded build data, else 0.
  const int build = buildCode ? buildCode() : (AssetDownloader::BuildDataInfo ? AssetDownloader::BuildDataInfo->buildCode : 0);
  if (content->build != build) {
    // The challenger is told about the mismatch, whereas an outdated request is dropped without a
    // word.
    DeclinePWFRequest(sender, kBuildMismatch);
    return;
  }
  if (GameManager* gm = GameManager::Existing()) gm->currency = content->currency;
  // The sender becomes player1 and the local player player2, the reverse of the entry
  // SendPWFRequestTo makes on one's own phone.
  const ChallengeData& entry = LogPWFRequest(sender, LocalId(), *content);
  if (onChallengeReceived) onChallengeReceived(entry);
}

void VKR_MainChat::OnAnswer(const std::string& sender, const ChatData& record, bool start) {
  const auto accept = record.GetContent<AcceptMatch>();
  if (!accept) return;
  // An acceptance is ignored during a match, but a start record still goes through.
  if (!start && InMatchScene()) return;
  if (static_cast<double>(NowMs()) / 1000.0 - accept->stamp > challengeTimeout) return;
  const std::string local = LocalId();
  // An open offer is taken up once, by the first other player to start it, and
  // only for the game it offers; the match is played on the publisher's own terms.
  if (accept->source == ChallengeSource::Public && sender != local)
    if (ChallengeData* mine = OpenOffer(accept->challengeData.content.game)) mine->player2 = sender;
  // Finds the request the record belongs to. If ann asked bobo and bobo starts, the sender is
  // player2 on both phones, since bobo reads his own echo. For other records the sender is tried
  // as player1 first and then as player2.
  ChallengeData* entry = nullptr;
  if (start && accept->challengeData.content.matchType == MatchType::pwf) entry = GetChallengeDataByPlayer2(sender);
  else entry = GetChallengeDataByPlayer1(sender) ? GetChallengeDataByPlayer1(sender) : GetChallengeDataByPlayer2(sender);
  // The sender of a start record answers the request its own echo names: the local
  // player's own start has the local player as player2.
  if (!entry && start && sender == local) entry = GetChallengeDataByPlayer2(local);
  // A record that fits no logged request has no effect.
  if (!entry) return;
  if (!start) {
    // The accepting phone's own answer comes back to it too: only the challenger is told.
    if (sender == local || accept->secret == lastMatchID) return;
    Inform("Challenge accepted", entry->content.matchType == MatchType::pwfLeague ? "Get ready" : "Wait for your opponent");
    return;
  }
  if (accept->now) {
    // The same start record may come in more than once; its secret shows that the match has
    // already begun.
    if (accept->secret == lastMatchID) {
      dflog::Info("a start record of the match already started");
      return;
    }
    // Set before the match is started, so a repeat that arrives during the start is already
    // recognised.
    lastMatchID = accept->secret;
    // A copy, because entry points into m_challengeData and starting the match may change that
    // list.
    const ChallengeContent content = entry->content;
    if (startMatch) startMatch(content, accept->secret);
    else TryPlayWithFriends(content, accept->secret);
    return;
  }
  // Without now nothing starts; the notice is for a player who has a request of their own in the
  // list.
  if (sender != local && GetChallengeDataByPlayer1(local)) Toast("Widget.Message.PlayerIsPlaying");
}

void VKR_MainChat::OnCantPlay(const ChatData& record) {
  ChallengeData* mine = GetChallengeDataByPlayer1(LocalId());
  if (!mine) return;
  // The name and the reason are text from outside, so both are escaped to keep them from acting as
  // rich text markup.
  Inform("Challenge declined", engine::ui::EscapeRichText(mine->player2) + ": " + engine::ui::EscapeRichText(record.GetMessage()));
  Toast("Widget.Message.PlayerDeclined");
}

void VKR_MainChat::OnCheck(const std::string& sender, const ChatData& record, bool answer) {
  const auto check = record.GetContent<CheckMatch>();
  // Drops unreadable checks, those naming another player, and the echo of one's own.
  if (!check || check->opponent != LocalId() || sender == LocalId()) return;
  if (answer) {
    if (onOfferAnswer) onOfferAnswer(sender, check->gameID, check->available);
    return;
  }
  // The publisher answers for its own offer: open (nobody has taken it up) and not in a match now.
  const bool inARoom =
      inRoom ? inRoom() : PhotonMatchmaking::InMatchRoom(PhotonInterface::Existing() ? PhotonInterface::Existing()->Get() : nullptr);
  ResponseMatchCheck(sender, check->gameID, OpenOffer(check->gameID) && !inARoom);
}

// ---- mentions ----

std::vector<std::string> VKR_MainChat::Mentions(const std::string& message, const std::string& localId) {
  std::vector<std::string> names;
  // A name runs from the @ to the next blank, so "hi @bob and @carla ok" gives bob and carla,
  // while a name at the very end with no blank after it is not taken. Repeated names are each
  // added and each count towards kMaxMentions.
  for (size_t at = message.find('@'); at != std::string::npos && names.size() < kMaxMentions; at = message.find('@', at + 1)) {
    const size_t blank = message.find(' ', at + 1);
    if (blank == std::string::npos) break;
    const std::string name = message.substr(at + 1, blank - at - 1);
    // Mentioning oneself sends nothing, and a lone @ before a blank has no name.
    if (!name.empty() && name != localId) names.push_back(name);
  }
  return names;
}

std::string VKR_MainChat::UpdatePlayerTag(const std::string& message) {
  // One pass over the text: each "@name " becomes a link once, never a link inside a link.
  std::string out;
  size_t from = 0;
  for (size_t at = message.find('@'); at != std::string::npos; at = message.find('@', from)) {
    const size_t blank = message.find(' ', at + 1);
    if (blank == std::string::npos) break;
    // The text before the @ is escaped on its own, so that the tags added below are the only
    // markup in the result.
    out += engine::ui::EscapeRichText(std::string_view(message).substr(from, at - from));
    const std::string name = message.substr(at + 1, blank - at - 1);
    // Only a plain player name becomes a link id: nothing in it can end the tag.
    const bool plain = !name.empty() && name.size() <= 64 && name.find_first_not_of(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") == std::string::npos;
    // Any other name stays visible as typed, but escaped and without a link.
    if (!plain) {
      out += engine::ui::EscapeRichText("@" + name + " ");
    } else {
      const std::string shown = engine::ui::EscapeRichText("@" + name + " ");
      out += "<color=#FF7E13><u><link=\"" + name + "\">" + shown + "</link></u></color> ";
    }
    // Continues behind the blank, so an @ inside a name is not examined again: "@a@b " is one
    // name, not a plain one, and stays text.
    from = blank + 1;
  }
  // Takes what follows the last finished name, or the whole message when there was none; an @
  // without a closing blank ends up here.
  out += engine::ui::EscapeRichText(std::string_view(message).substr(from));
  return out;
}
