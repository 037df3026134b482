#include "client/lobby/network_session.h"

#include <algorithm>
#include <random>
#include <utility>

#include "client/lobby/lobby_hooks.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby/room_keys.h"
#include "client/lobby/server_time.h"
#include "client/lobby_pages/status_views.h"
#include "client/match/vkr_gameplay.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace {

using rooms::Properties;
using rooms::PropertyValue;

std::string K(std::string_view k) { return std::string(k); }

const PropertyValue* Find(const Properties& p, std::string_view key) {
  const auto it = p.find(std::string(key));
  return it == p.end() ? nullptr : &it->second;
}

std::optional<int32_t> IntOf(const PropertyValue* v) {
  if (!v) return std::nullopt;
  if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
  return std::nullopt;
}

std::optional<std::string> TextOf(const PropertyValue* v) {
  if (!v) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;
}

bool IsGuarded(const std::string& key) {
  for (std::string_view g : roomkeys::kGuardedKeys)
    if (key == g) return true;
  return false;
}

// A room "state" value names a game state only within the hub's range.
std::optional<GAME_STATE> StateOf(int32_t value) {
  if (value < 0 || value > static_cast<int32_t>(GAME_STATE::LOADSCENE)) return std::nullopt;
  return static_cast<GAME_STATE>(value);
}

int32_t Int(GAME_STATE s) { return static_cast<int32_t>(s); }

const char* kNoStep = "";

}  // namespace

std::vector<std::string> BlockedOpponents(const std::map<std::string, int>& counts, int maxChallenge) {
  std::vector<std::string> blocked;
  if (maxChallenge <= 0) return blocked;
  for (const auto& [name, count] : counts)
    if (count >= maxChallenge) blocked.push_back(name);
  return blocked;
}

NetworkSession::NetworkSession(SessionWorld& world, rooms::RoomClient& client) : world_(world), client_(client) {
  totalPlayer = world_.ObserverActive() ? 3 : 2;
  client_.AddCallbackTarget(this);
}

NetworkSession::~NetworkSession() { client_.RemoveCallbackTarget(this); }

bool NetworkSession::Connect() {
  if (client_.IsConnectedAndReady()) {
    OnConnectedToMaster();
    return true;
  }
  if (client_.State() != rooms::ClientState::Disconnected) return true;  // on its way
  world_.ShowLoading("Widget.Loading.ConnectingToServer", "photon");
  if (!client_.Connect(world_.ConnectSettings())) {
    dflog::Info("Failed to connect?");
    world_.HideLoading("photon");
    world_.Inform(Localize("Lobby.ConnectFailed"), Localize("Lobby.ConnectFailedText"),
                  [this] { world_.ReloadFirstScene(); });
    return false;
  }
  return true;
}

bool NetworkSession::IsMaster() const {
  const rooms::Room* room = client_.CurrentRoom();
  const rooms::Player* me = client_.LocalPlayer();
  return room && me && room->MasterClientId == me->ActorNumber;
}

bool NetworkSession::IsPlayer(const rooms::Player& player) const {
  // A remote member's tag is its own; here only its role property says it watches.
  if (player.IsLocal) return !player.TagObject || *player.TagObject == roomkeys::kTagPlayer;
  const auto tag = TextOf(Find(player.CustomProperties, roomkeys::kTag));
  return !tag || *tag == roomkeys::kTagPlayer;
}

void NetworkSession::UpdateCurrentLocalState(GAME_STATE state) {
  if (world_.State() != state) world_.SetState(state);
}

void NetworkSession::OnStateEntered(GAME_STATE state) {
  switch (state) {
    case GAME_STATE::TAVRINLOGIN:
      client_.Disconnect(rooms::DisconnectCause::ClientLogic);
      break;
    case GAME_STATE::MATCHMAKING:
      if (PlayerLobbyRoom()) {
        // A challenge taken in the players' lobby: out of its room first, and the search
        // asked for below goes once it is left.
        playerLobby_ = false;
        client_.LeaveRoom(false);
      }
      if (client_.InRoom()) break;  // a rejoin resuming the search: the room is there
      if (Watching()) {
        dflog::Info("joining the watched room");
        pendingWatch_ = true;
        if (client_.IsConnectedAndReady()) JoinWatchedRoom();
        else Connect();
        break;
      }
      if (world_.IsMatchActive()) {
        dflog::Info("the last match is active: its room is rejoined");
        pendingSearch_ = false;
        if (client_.IsConnectedAndReady()) Rejoin();
        else {
          isRejoin = true;
          Connect();
        }
        break;
      }
      pendingSearch_ = true;
      if (client_.IsConnectedAndReady()) Search();
      else Connect();
      break;
    case GAME_STATE::MATCHFOUND:
      if (IsMaster() && !_callingObserver) CreateObserver();
      break;
    case GAME_STATE::CANCELMATCH:
      dflog::Info("the match is cancelled");
      world_.ClearLastMatch();
      LeaveRoom();
      break;
    case GAME_STATE::SELECTFORMATION:
      if (client_.InRoom()) StartFormationTimer();
      break;
    case GAME_STATE::STARTGAME:
      if (!started) StartGoToGame();
      break;
    case GAME_STATE::MAIN_MENU:
      ResumeStoredMatch();
      break;
    case GAME_STATE::INGAME:
      StopRoutines();
      if (!enteredMatch_ && client_.InRoom()) {
        enteredMatch_ = true;
        const bool spectating = client_.LocalPlayer() && !IsPlayer(*client_.LocalPlayer());
        world_.EnterMatch(spectating);
        world_.LoadScene("InGame");
      }
      break;
    default:
      break;
  }
}

void NetworkSession::OnFormationApplied() {
  if (client_.InRoom() || world_.State() != GAME_STATE::SELECTFORMATION) return;
  const MatchType type = world_.Match().gameData.matchType;
  if (type != MatchType::oneononeBet && type != MatchType::pwf) return;
  isQuickMatch = true;
  world_.SetState(GAME_STATE::MATCHMAKING);
}

void NetworkSession::Search() {
  if (!pendingSearch_) return;
  pendingSearch_ = false;
  RecetMatch& match = world_.Match();
  GameplayConfig rules = match.gameData.gameConfig;
  const std::string config = WriteRecord(GameplayConfigFields{rules}).ToString();
  const std::string gameID = match.gameData.gameID;
  dflog::Info(std::string("search for match type ") + std::string(MatchTypeName(match.gameData.matchType)));
  bool sent = false;
  randomSearch_ = isQuickMatch || (match.gameData.matchType != MatchType::leagueGamePlay &&
                                   match.gameData.matchType != MatchType::tournament &&
                                   match.challengeSource == ChallengeSource::Random);
  leagueSearch_ = !isQuickMatch && match.gameData.matchType == MatchType::pwfLeague && match.challengeSource == ChallengeSource::Random;
  answering_ = false;
  if (isQuickMatch) {
    const int32_t addCount = world_.ObserverActive() ? 1 : 0;
    sent = PhotonMatchmaking::FindRandomOrCreateMatch(client_, gameID, lobby, 0, addCount,
                                                      world_.LocalPlayerId() + std::string(PhotonMatchmaking::kQuickSecretSuffix),
                                                      "", config);
    world_.ShowLoading(kNoStep, "");
  } else if (match.gameData.matchType == MatchType::leagueGamePlay) {
    sent = PhotonMatchmaking::FindRandomOrCreateMatch(client_, gameID, lobby, 0, -2, match.roomName, match.roomName, config);
  } else if (match.gameData.matchType == MatchType::tournament || match.challengeSource == ChallengeSource::Private ||
             match.challengeSource == ChallengeSource::Public) {
    // A challenge or a taken-up open offer: the two players meet in the room named by its secret.
    dflog::Info(match.gameData.matchType == MatchType::tournament ? "tournament mode" : "PWF mode");
    if (!VKR_Gameplay::IsMultiplayer()) VKR_Gameplay::SetIsMultiplayer(true);
    sent = PhotonMatchmaking::JoinOrCreateMatch(client_, gameID, lobby, 0, -2, match.roomName, match.roomName, config);
  } else if (match.challengeSource == ChallengeSource::Random) {
    dflog::Error("maxChallenge " + std::to_string(match.gameData.maxChallenge));
    sent = PhotonMatchmaking::FindLeagueRandom(client_, gameID, world_.LocalPlayerId(),
                                               BlockedOpponents(world_.OpponentCounts(), match.gameData.maxChallenge),
                                               match.roomName);
  } else if (match.challengeSource == ChallengeSource::Public && match.gameData.matchType == MatchType::pwfLeague &&
             !match.roomName.empty()) {
    // An announced league room: joined by its name, never made anew when it is gone.
    answering_ = true;
    sent = client_.JoinRoom(match.roomName);
  } else {
    dflog::Warning("no search for this kind of match");
    return;
  }
  if (!sent) dflog::Error("the search could not be sent");
}

void NetworkSession::OnConnectedToMaster() {
  dflog::Info("connected to the master server");
  StatusIndicator::ChangePwfChatStatus(true);
  StatusIndicator::ChangePwfLobbyStatus(true);
  lobbyPending_ = false;
  world_.HideLoading("photon");
  world_.ShowNoInternet(false);
  // A match to watch, rejoin or search for goes first: the players' lobby waits for the menu.
  const bool rejoin = isRejoin && !client_.InRoom() && !reconnect_.active;
  const bool elsewhere = pendingWatch_ || rejoin || pendingSearch_;
  if (pendingWatch_) JoinWatchedRoom();
  else if (rejoin) Rejoin();
  else Search();
  if (playerLobby_ && !elsewhere && !client_.InRoom()) return JoinPlayerLobby();
  if (client_.InRoom() || client_.InLobby()) return;
  if (wantLobby_) JoinLobby();
  // A reconnection back to the master server with no room to go to ends in the session's lobby.
  else if (reconnect_.active && toMaster_) client_.JoinLobby(lobby);
}

void NetworkSession::OpenLiveList() {
  wantLobby_ = true;
  // Each scene lists the matches of its own lobby: one left in another lobby moves to this one.
  const bool here = client_.InLobby() && client_.LobbyName() == lobby;
  lobbyPending_ = !here;
  if (client_.InRoom() || here) return;
  if (client_.IsConnectedAndReady()) JoinLobby();
  else Connect();
}

void NetworkSession::OpenPlayerLobby() {
  playerLobby_ = true;
  if (client_.InRoom() || joiningPlayerLobby_) return;
  if (client_.IsConnectedAndReady()) JoinPlayerLobby();
  else Connect();
}

void NetworkSession::JoinPlayerLobby() {
  playerLobbyRefused_ = false;
  joiningPlayerLobby_ = PhotonMatchmaking::Send(client_, PhotonMatchmaking::PlayerLobbyRequest());
  if (!joiningPlayerLobby_) dflog::Error("the players' lobby could not be asked for");
}

void NetworkSession::ClosePlayerLobby() {
  playerLobby_ = false;
  playerLobbyRefused_ = false;
  if (PlayerLobbyRoom()) client_.LeaveRoom(false);
}

bool NetworkSession::PlayerLobbyRoom() const {
  const rooms::Room* room = client_.CurrentRoom();
  return room && room->Name == PhotonMatchmaking::kPlayerLobbyRoom;
}

bool NetworkSession::InPlayerLobby() const { return playerLobby_ && PlayerLobbyRoom(); }

void NetworkSession::JoinLobby() {
  if (!client_.JoinLobby(lobby)) OnCannotJoinLobby();
}

void NetworkSession::OnCannotJoinLobby() {
  dflog::Error("the lobby " + lobby + " cannot be joined");
  wantLobby_ = lobbyPending_ = false;
  StatusIndicator::ChangePwfLobbyStatus(false);
  world_.HideLoading("photon");
  world_.HideLoading("");
  world_.Inform(Localize("Lobby.Warning"), Localize("Lobby.JoinFailed"),
                [this] { world_.LoadScene("MainMenu"); });
}

void NetworkSession::OnRequestRefused(rooms::proto::Operation operation, int16_t code, const std::string& message) {
  if (operation != rooms::proto::Operation::JoinLobby) return;
  dflog::Info("lobby join refused " + std::to_string(code) + ": " + message);
  OnCannotJoinLobby();
}

bool NetworkSession::Watching() const {
  return const_cast<NetworkSession*>(this)->world_.Match().isSpectating && !selectedRoom.empty();
}

void NetworkSession::Watch(const std::string& roomName, MatchType type, const std::string& tag) {
  RecetMatch& match = world_.Match();
  match.gameData.matchType = type;
  match.isSpectating = true;
  selectedRoom = roomName;
  client_.SetLocalTag(tag);
  world_.SetState(GAME_STATE::MATCHMAKING);
}

void NetworkSession::JoinWatchedRoom() {
  pendingWatch_ = false;
  if (!client_.JoinRoom(selectedRoom)) dflog::Error("the watched room cannot be asked for");
}

void NetworkSession::OnWatchFailed(int16_t code, const std::string& message) {
  dflog::Info("watching failed " + std::to_string(code) + ": " + message);
  switch (code) {
    case rooms::codes::kActiveMemberExists:
      dflog::Info("JoinFailedFoundActiveJoiner");
      break;
    case rooms::codes::kNoInactiveMember:
      world_.ClearLastMatch();
      world_.Inform(Localize("Lobby.RejoinFailed"), Localize("Lobby.RejoinWatchedFromLive"),
                    [this] { world_.SetState(GAME_STATE::MAIN_MENU); }, "invalid");
      break;
    case rooms::codes::kInactiveMemberExists:
      dflog::Error("TARGET: {JoinFailedFoundInactiveJoiner}");
      client_.RejoinRoom(selectedRoom);
      break;
    case rooms::codes::kAlreadyJoined:
      dflog::Info("JoinFailedPeerAlreadyJoined");
      break;
    case rooms::codes::kRoomNotFound:
      dflog::Info("Game Does not exist filter");
      OnGameFault();
      break;
    default:
      break;
  }
}

void NetworkSession::Rejoin() {
  // The last match's room, by name (tournament matches need the tournament backend, not here).
  const std::string& name = world_.Match().roomName;
  if (client_.RejoinRoom(name)) {
    isRejoin = true;
    dflog::Info("rejoining the last match's room as " + world_.LocalPlayerId());
    world_.ShowLoading(kNoStep, "");
  } else {
    isRejoin = false;
    dflog::Info("failed to continue previous match");
  }
}

void NetworkSession::ResumeStoredMatch() {
  if (std::exchange(resumeChecked_, true) || client_.InRoom() || Watching() || !world_.IsMatchActive()) return;
  if (world_.Match().gameData.matchType == MatchType::passandplay || world_.Match().isSpectating) return;
  dflog::Info("a match was left unfinished when the game closed: its room is rejoined");
  resumingStored_ = true;
  if (client_.IsConnectedAndReady()) {
    Rejoin();
    return;
  }
  isRejoin = true;
  Connect();
}

void NetworkSession::OnJoinedLobby() {
  dflog::Info("lobby joined");
  StatusIndicator::ChangePwfLobbyStatus(true);
  if (world_.IsMatchActive() && !client_.InRoom()) Rejoin();
}

void NetworkSession::OnCreatedRoom() {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room || PlayerLobbyRoom()) return;
  // The name of an agreed match's room is its secret: never logged.
  dflog::Info("room created");
  static thread_local std::mt19937 random{std::random_device{}()};
  const int32_t weather = std::uniform_int_distribution<int32_t>(0, 3)(random);
  client_.SetRoomProperties({{K(roomkeys::kType), static_cast<int32_t>(world_.Match().gameData.matchType)},
                             {K(roomkeys::kWeather), weather}});
  // The listing made with the room stays: its search keys keep it findable.
  client_.SetPropertiesListedInLobby(LobbyListing(room->PropertiesListedInLobby, true));
  if (leagueSearch_) lobby::OnLeagueRoomOpened().Invoke(room->Name);
}

std::vector<std::string> NetworkSession::LobbyListing(const std::vector<std::string>& current, bool searchKeys) {
  std::vector<std::string> listed;
  for (const std::string& k : current)
    if (searchKeys || (k != roomkeys::kMmr && k != roomkeys::kGame && k != roomkeys::kPlayerName)) listed.push_back(k);
  // What the live list reads. Always added here: the room's own copy of the listing is the
  // server's last echo, which may not yet hold the change sent when the room was made.
  for (std::string_view k : {roomkeys::kPlayers, roomkeys::kType, roomkeys::kWeather, roomkeys::kEndTime})
    if (std::find(listed.begin(), listed.end(), k) == listed.end()) listed.emplace_back(k);
  return listed;
}

void NetworkSession::OnCreateRoomFailed(int16_t code, const std::string& message) {
  world_.HideLoading("");
  joiningPlayerLobby_ = false;
  isQuickMatch = false;
  dflog::Error("room creation failed " + std::to_string(code) + ": " + message);
}

void NetworkSession::OnJoinRandomFailed(int16_t code, const std::string& message) {
  world_.HideLoading("");
  dflog::Info("random join failed " + std::to_string(code) + ": " + message);
  if (!leagueSearch_) return;
  // No league room could be joined: the player opens one, named by the secret, and it is announced.
  const RecetMatch& match = world_.Match();
  dflog::Error("PWF League Lobby OnJoinRandomFailed: " + std::to_string(code) + "|" + message);
  if (!PhotonMatchmaking::CreateLeagueRoom(client_, match.gameData.gameID, match.roomName, 0, world_.LocalPlayerId()))
    dflog::Error("the league room could not be asked for");
}

void NetworkSession::OnJoinRoomFailed(int16_t code, const std::string& message) {
  world_.HideLoading("");
  if (joiningPlayerLobby_) {
    // Only the players' lobby was asked for: no match is in hand to cancel.
    joiningPlayerLobby_ = false;
    playerLobbyRefused_ = playerLobby_;
    dflog::Error("the players' lobby cannot be joined " + std::to_string(code) + ": " + message);
    return;
  }
  isQuickMatch = false;
  if (answering_) {
    // The announced room is gone or full: the player is back in the league's lobby.
    answering_ = false;
    dflog::Info("the announced league room cannot be joined " + std::to_string(code) + ": " + message);
    world_.ClearLastMatch();
    world_.Inform(Localize("Lobby.League"), Localize("Lobby.GameClosed"), {});
    world_.SetState(GAME_STATE::TOURNAMENTMENU);
    return;
  }
  if (Watching()) {
    OnWatchFailed(code, message);
    return;
  }
  const bool rejoining = isRejoin || reconnect_.active;
  isRejoin = false;
  if (reconnect_.active) {
    // The way back into the room is shut: this reconnection is over.
    reconnect_ = {};
    isReconnecting = false;
  }
  if (rejoining && (code == rooms::codes::kNoInactiveMember || code == rooms::codes::kRoomNotFound)) {
    dflog::Error("Rejoining failed " + std::to_string(code) + ": " + message);
    world_.ClearLastMatch();
    ForgetRoom();
    if (std::exchange(resumingStored_, false)) {
      world_.ShowSettledResult();
      return;
    }
    world_.SetState(GAME_STATE::MATCHISSUE);
    return;
  }
  if (code == rooms::codes::kNoInactiveMember) {
    dflog::Info("no place to rejoin: the match is cancelled");
    CancelMatch();
  } else if (code == rooms::codes::kRoomNotFound) {
    dflog::Info(std::string("the room is gone; screen processing: ") +
                (lobby::Screen() && lobby::Screen()->OnProcessing() ? "yes" : "no"));
    OnGameFault();
  }
  dflog::Error("Joining or rejoining room failed with error '" + std::to_string(code) + "': " + message);
  LeaveRoom();
}

void NetworkSession::OnJoinedRoom() {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room) return;
  dflog::Error("joined the room in state " + std::string(GameStateName(world_.State())) + " max " +
               std::to_string(room->MaxPlayers));
  if (PlayerLobbyRoom()) {
    joiningPlayerLobby_ = false;
    // The page was left while the room was on its way: the room goes too.
    if (!playerLobby_) client_.LeaveRoom(false);
    return;
  }
  if (world_.State() == GAME_STATE::CHOOSEOPPONENT) return;
  if (Watching() && room->Name == selectedRoom && !inRoom) {
    // A watcher follows the match as it is played: it takes no place and writes nothing.
    RecetMatch watched(selectedRoom, ChallengeSource::None);
    watched.gameData.matchType = world_.Match().gameData.matchType;
    watched.isSpectating = true;
    world_.Match() = watched;
    // The others count their watchers by this property.
    const rooms::Player* me = client_.LocalPlayer();
    client_.SetLocalPlayerProperties({{K(roomkeys::kTag), me && me->TagObject ? *me->TagObject : K(roomkeys::kTagWatcher)}});
    TrustRoomSnapshot();
    SetRejoinOrWatcher("Page.MatchMakingMenu.JoiningMatch", false);
    OnInRoom();
    world_.SetState(GAME_STATE::STARTGAME);
    return;
  }
  if (LateToARandomRoom()) {
    // Two players met here already: this searcher looks again elsewhere.
    dflog::Info("the room has its two players already: searching again");
    searchAgain_ = true;
    isLeaving = true;
    client_.LeaveRoom(false);
    return;
  }
  const rooms::Player* me = client_.LocalPlayer();
  if (!me || !me->TagObject) client_.SetLocalTag(K(roomkeys::kTagPlayer));
  TrustRoomSnapshot();
  OnInRoom();
}

bool NetworkSession::LateToARandomRoom() const {
  const rooms::Player* me = client_.LocalPlayer();
  // Only the first two places play; a rejoin keeps its place.
  return randomSearch_ && !inRoom && !isRejoin && !reconnect_.active && me && me->ActorNumber > 2 && IsPlayer(*me);
}

void NetworkSession::TrustRoomSnapshot() {
  // What the room holds on entry is all there is to go by; later writes pass the guard.
  trusted_.clear();
  if (const rooms::Room* room = client_.CurrentRoom())
    for (const auto& [k, v] : room->CustomProperties)
      if (IsGuarded(k)) trusted_[k] = v;
}

void NetworkSession::OnInRoom() {
  if (inRoom) {
    ReEnter();
    return;
  }
  inRoom = true;
  isLeaving = false;
  if (const rooms::Room* room = client_.CurrentRoom(); room && client_.LocalPlayer())
    VKR_Gameplay::SetIsMaster(room->MasterClientId == client_.LocalPlayer()->ActorNumber);
  world_.Match().roomName = world_.Match().roomName.empty() ? client_.CurrentRoom()->Name : world_.Match().roomName;
  if (isRejoin) {
    isRejoin = false;
    RejoinMatch();
  }
  if (inRoom) KeepMatch();
  WriteEndTime();
}

void NetworkSession::WriteEndTime() {
  // The end of the offer, for the live list: the first player in writes it, from the match's data.
  const RecetMatch& match = world_.Match();
  const rooms::Room* room = client_.CurrentRoom();
  if (match.isSpectating || !match.gameData.data || !room || room->CustomProperties.count(K(roomkeys::kEndTime))) return;
  for (const RequestData& entry : *match.gameData.data) {
    if (entry.key != roomkeys::kEndTime) continue;
    const std::string end = entry.value.empty() ? "Not Started" : entry.value;
    // Only where no other player has written it first.
    client_.SetRoomProperties({{K(roomkeys::kEndTime), end}}, {}, {K(roomkeys::kEndTime)});
    return;
  }
}

void NetworkSession::KeepMatch() {
  // A watched match is not this player's to go back to.
  if (!world_.Match().isSpectating) world_.SetPlayMatch();
}

void NetworkSession::StopWatching() {
  const rooms::Player* me = client_.LocalPlayer();
  const bool watched = !selectedRoom.empty() || (me && !IsPlayer(*me));
  if (!watched) return;
  if (client_.InRoom()) {
    isLeaving = true;
    StopRoutines();
    client_.LeaveRoom(false);
  }
  ForgetRoom();
  selectedRoom.clear();
  pendingWatch_ = false;
  // The next room is played in.
  client_.SetLocalTag(std::nullopt);
}

void NetworkSession::ReEnter() {
  const rooms::Player* me = client_.LocalPlayer();
  client_.SetLocalPlayerProperties({{K(roomkeys::kTag), me && me->TagObject ? *me->TagObject : K(roomkeys::kTagPlayer)}});
  const auto state = IntOf(Find(trusted_, roomkeys::kState));
  if (!state) return;
  const auto s = StateOf(*state);
  if (!s) return;
  dflog::Error("back in the room in state " + std::to_string(*state));
  if (*s == GAME_STATE::MATCHFOUND || *s == GAME_STATE::SELECTFORMATION) {
    UpdateCurrentLocalState(*s);
    dflog::Info("the match flow continues");
    world_.HideLoading("");
    world_.ShowNoInternet(false);
  } else {
    RejoinMatch();
  }
  // The match is made once per room: a reconnect never makes a second one.
  if (IsMaster() && !_callingObserver && !Find(trusted_, roomkeys::kMatchRequest)) CreateObserver();
}

void NetworkSession::RejoinMatch() {
  world_.ShowLoading("Widget.Loading.RejoiningPreviousMatch", "");
  SetRejoinOrWatcher("Page.MatchMakingMenu.RejoiningMatch", true);
  const auto state = IntOf(Find(trusted_, roomkeys::kState));
  const auto status = IntOf(Find(client_.CurrentRoom()->CustomProperties, roomkeys::kMatchStatus));
  if (!state) return;
  dflog::Info("rejoined room state " + std::to_string(*state));
  const auto s = StateOf(*state);
  // A room whose match is over or was cancelled is not a match to go back to.
  if (!s || *s == GAME_STATE::CANCELMATCH || *s == GAME_STATE::MATCHFINISH || *s == GAME_STATE::GAMEOVER ||
      (status && *status == roomkeys::kMatchStatusFinished)) {
    dflog::Info("the rejoined match is over");
    world_.HideLoading("");
    world_.ClearLastMatch();
    isLeaving = true;
    client_.LeaveRoom(false);
    ForgetRoom();
    if (std::exchange(resumingStored_, false)) {
      world_.ShowSettledResult();
      return;
    }
    world_.SetState(GAME_STATE::MAIN_MENU);
    world_.Inform(Localize("Lobby.MatchOver"), Localize("Lobby.LeftMatchEnded"), {});
    return;
  }
  GAME_STATE target = GAME_STATE::STARTGAME;
  if (*s == GAME_STATE::SELECTFORMATION || *s == GAME_STATE::MATCHMAKING || *s == GAME_STATE::MATCHFOUND) target = *s;
  if (target != GAME_STATE::STARTGAME) {
    UpdateCurrentLocalState(target);
    return;
  }
  UpdateCurrentLocalState(GAME_STATE::STARTGAME);
  // A match under way goes (back) into the game; one whose scene runs plays on.
  if (enteredMatch_) world_.HideLoading("");
  else if (!goToGame_) StartGoToGame();
}

void NetworkSession::SetRejoinOrWatcher(const std::string& label, bool rejoin) {
  if (MatchmakingScreen* screen = lobby::Screen()) screen->SetMatchObject(label, rejoin, true);
  world_.Match().isRejoin = rejoin;
  if (auto request = TrustedText(roomkeys::kMatchRequest)) {
    try {
      SetMatchData(ReadRecordText<MatchRequest>(*request));
    } catch (const RecordError& e) {
      dflog::Error(std::string("the room's match request cannot be read: ") + e.what());
    }
  }
  if (auto answer = TrustedText(roomkeys::kNewMatch)) SetMatchDetails(*answer);
  if (auto data = TrustedText(roomkeys::kGameData)) ReplaceGameData(*data);
}

void NetworkSession::OnPlayerEnteredRoom(const rooms::Player& player) {
  dflog::Info("member entered: " + player.NickName);
  if (PlayerLobbyRoom()) return;
  if (IsObserver(player.ActorNumber)) return;
  PrepareForAMatch();
}

void NetworkSession::PrepareForAMatch() {
  if (!IsMaster()) return;
  const rooms::Room* room = client_.CurrentRoom();
  // A member joining a match that has started (a watcher) does not set it back.
  const auto state = IntOf(Find(trusted_, roomkeys::kState));
  if (state && *state != Int(GAME_STATE::WAITING_OPPONENT)) return;
  const GAME_STATE next =
      room->PlayerCount() + 1 < totalPlayer ? GAME_STATE::WAITING_OPPONENT : GAME_STATE::MATCHFOUND;
  // A found match's room is no longer offered to random searches: it stops listing
  // the keys they filter on. It stays listed for the live matches, and the observer
  // and watchers join it by name.
  if (next == GAME_STATE::MATCHFOUND && randomSearch_) {
    const std::vector<std::string> listed = LobbyListing(room->PropertiesListedInLobby, false);
    if (listed != room->PropertiesListedInLobby) client_.SetPropertiesListedInLobby(listed);
  }
  client_.SetRoomProperties({{K(roomkeys::kState), Int(next)}});
}

MatchRequest NetworkSession::CreateMatchData() const {
  const RecetMatch& match = const_cast<NetworkSession*>(this)->world_.Match();
  MatchRequest request;
  const rooms::Room* room = client_.CurrentRoom();
  for (const auto& [actor, p] : room->Players) {
    if (actor > 2) continue;  // the two places that play
    PlayerMatchData d;
    d.userName = p.NickName;
    d.actorID = actor;
    d.isLocal = p.IsLocal;
    request.players.push_back(d);
  }
  request.matchType = std::string(MatchTypeName(match.gameData.matchType));
  request.mmr = 3;
  request.gameConfig = match.gameData.gameConfig;
  request.roomName = room->Name;
  request.secretID = match.roomName;
  request.data = match.gameData.data.value_or(std::vector<RequestData>{});
  return request;
}

void NetworkSession::CreateObserver() {
  // The master alone makes the match, once per room.
  if (_callingObserver || !IsMaster()) return;
  const MatchRequest request = CreateMatchData();
  if (request.players.size() < 2) {
    dflog::Error("the room has no two players to make a match for");
    return;
  }
  _callingObserver = true;
  const std::string json = WriteRecord(request).ToString(2);
  RecetMatch& match = world_.Match();
  if (world_.ObserverActive()) {
    dflog::Info("observer " + world_.ObserverHost());
    world_.CallObserver(world_.ObserverHost(), json, [this](const std::string& why) {
      dflog::Error("the observer refused the match: " + why);
      CancelMatch();
    });
  } else {
    dflog::Info("the match is created without the observer");
    const MatchType type = match.gameData.matchType == MatchType::pwf ? MatchType::oneononeBet : match.gameData.matchType;
    const std::string room = client_.CurrentRoom()->Name;
    world_.CreateNewMatch(
        request.players[0].userName, request.players[1].userName, match.roomName.empty() ? room : match.roomName, room,
        world_.Rematch(), type, match.gameData.gameID,
        [this, room](const APIResponse::CreateMatchResponse& answer) {
          const rooms::Room* now = client_.CurrentRoom();
          if (!now || now->Name != room) return;  // left meanwhile
          client_.SetRoomProperties({{K(roomkeys::kNewMatch), WriteRecord(answer).ToString()}});
          client_.SetRoomProperties({{K(roomkeys::kState), Int(GAME_STATE::STARTGAME)}});
        },
        [this, room](const std::string& why) {
          dflog::Error("the game server did not make the match: " + why);
          const rooms::Room* now = client_.CurrentRoom();
          if (now && now->Name == room) client_.SetRoomProperties({{K(roomkeys::kCreateMatchFailed), true}});
        });
  }
  client_.SetRoomProperties({{K(roomkeys::kMatchRequest), json}});
  GameData data = match.gameData;
  client_.SetRoomProperties({{K(roomkeys::kGameData), WriteRecord(data).ToString()}});
}

bool NetworkSession::IsObserver(int32_t actor) const {
  // Known by its id, which the room service gives to no player; its place number
  // is the next free one when it arrived.
  const rooms::Room* room = client_.CurrentRoom();
  if (!world_.ObserverActive() || !room) return false;
  const auto it = room->Players.find(actor);
  return it != room->Players.end() && it->second.NickName == roomkeys::kObserverId;
}

bool NetworkSession::Obeys(int32_t sender, const rooms::Properties& changed) const {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room) return false;
  if (sender == 0 || sender == room->MasterClientId) return true;
  if (IsObserver(sender)) return true;
  // Either player may cancel a match that has not started.
  if (changed.size() == 1 && (sender == 1 || sender == 2)) {
    const auto state = IntOf(Find(changed, roomkeys::kState));
    if (state && *state == Int(GAME_STATE::CANCELMATCH)) return true;
  }
  return false;
}

void NetworkSession::OnRoomPropertiesUpdateFrom(int32_t sender, const rooms::Properties& changed) {
  for (const auto& [k, v] : changed) dflog::Info("room property " + k + " from actor " + std::to_string(sender));
  // Whatever anyone writes in the players' lobby moves no match.
  if (PlayerLobbyRoom()) return;
  if (isLeaving || world_.State() == GAME_STATE::CANCELMATCH) return;
  bool guarded = false;
  for (const auto& [k, v] : changed) guarded = guarded || IsGuarded(k);
  if (guarded && !Obeys(sender, changed)) {
    dflog::Warning("room properties from actor " + std::to_string(sender) + ", neither master nor observer: ignored");
    return;
  }
  for (const auto& [k, v] : changed)
    if (IsGuarded(k)) trusted_[k] = v;
  if (const auto state = IntOf(Find(changed, roomkeys::kState))) {
    const auto s = StateOf(*state);
    if (!s) {
      dflog::Warning("room state out of range: " + std::to_string(*state));
    } else {
      if (*s == world_.State()) return;
      dflog::Info(std::string("room state ") + std::string(GameStateName(*s)));
      UpdateCurrentLocalState(*s);
    }
  }
  if (auto request = TextOf(Find(changed, roomkeys::kMatchRequest))) {
    try {
      SetMatchData(ReadRecordText<MatchRequest>(*request));
    } catch (const RecordError& e) {
      dflog::Error(std::string("the match request cannot be read: ") + e.what());
    }
  }
  if (auto data = TextOf(Find(changed, roomkeys::kGameData))) ReplaceGameData(*data);
  if (auto answer = TextOf(Find(changed, roomkeys::kNewMatch))) {
    SetMatchDetails(*answer);
    world_.RemoteLog("NewMatch", RedactedMatchLog(world_.Match()));
  }
  if (auto weather = IntOf(Find(changed, roomkeys::kWeather))) {
    if (*weather < 0 || *weather > 3) dflog::Warning("weather out of range: " + std::to_string(*weather));
    else dflog::Info("weather " + std::to_string(*weather));
  }
  if (Find(changed, roomkeys::kCreateMatchFailed)) {
    dflog::Error("Create Match Failed");
    StopRoutines();
    world_.ClearLastMatch();
    world_.SetState(GAME_STATE::MAIN_MENU);
    isLeaving = true;
    client_.Disconnect(rooms::DisconnectCause::ClientLogic);
    ForgetRoom();
    world_.Inform(Localize("Lobby.Error"), Localize("Lobby.MatchNotCreated"), [this] {
      world_.ShowLoading(kNoStep, "");
      world_.LoadScene("MainMenu");
    });
  }
}

void NetworkSession::SetMatchData(MatchRequest request) {
  // Each side marks its own line: the writer's view of who is local is its own.
  const std::string local = world_.LocalPlayerId();
  for (PlayerMatchData& p : request.players) p.isLocal = p.userName == local;
  world_.Match().matchRequest = request;
  if (world_.Match().gameData.matchType != MatchType::pwfLeague)
    if (MatchmakingScreen* screen = lobby::Screen()) screen->UpdatePlayerLable(request.players);
}

void NetworkSession::SetMatchDetails(const std::string& json) {
  try {
    const auto answer = ReadRecordText<APIResponse::CreateMatchResponse>(json);
    world_.Match().matchId = answer._id;
    KeepMatch();
    if (MatchmakingScreen* screen = lobby::Screen()) screen->SetMatchDetails(answer);
  } catch (const RecordError& e) {
    dflog::Error(std::string("the create-match answer cannot be read: ") + e.what());
  }
}

void NetworkSession::ReplaceGameData(const std::string& json) {
  try {
    world_.Match().gameData = ReadRecordText<GameData>(json);
  } catch (const RecordError& e) {
    dflog::Error(std::string("the room's game data cannot be read: ") + e.what());
  }
}

bool NetworkSession::CancelMatch() {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room) return false;
  if (const auto status = IntOf(Find(room->CustomProperties, roomkeys::kMatchStatus)); status && *status != 0) {
    dflog::Error("cannot cancel the match the game is running or finished already");
    return false;
  }
  client_.SetRoomProperties({{K(roomkeys::kState), Int(GAME_STATE::CANCELMATCH)}});
  dflog::Error("match is canceled: " + world_.Match().matchId);
  return true;
}

void NetworkSession::ForgetRoom() {
  _callingObserver = false;
  steps_.clear();
  stepsRoom_.clear();
  isReconnecting = false;
  reconnect_ = {};
  inRoom = false;
  // The next room's match starts afresh (the counters and flags are per match).
  started = false;
  enteredMatch_ = false;
  wroteReady_ = false;
  isQuickMatch = false;
  randomSearch_ = false;
  leagueSearch_ = answering_ = false;
  searchAgain_ = false;
  trusted_.clear();
}

void NetworkSession::MatchOver() {
  if (!client_.InRoom()) return;
  client_.SetRoomProperties({{K(roomkeys::kMatchStatus), roomkeys::kMatchStatusFinished}});
  world_.ClearLastMatch();
  StopRoutines();
  isLeaving = true;
  client_.LeaveRoom(false);
  ForgetRoom();
}

void NetworkSession::LeaveRoom() {
  isLeaving = true;
  StopRoutines();
  if (client_.InRoom()) client_.LeaveRoom(false);
  else isLeaving = false;
  ForgetRoom();
  if (world_.State() == GAME_STATE::CANCELMATCH) {
    // Back to the menu (the matchmaking screen, when shown, says why).
    world_.Toast("Page.MatchMakingMenu.MatchCancelled");
    world_.SetState(GAME_STATE::MAIN_MENU);
    return;
  }
  if (world_.IsMatchActive() || (lobby::Screen() && lobby::Screen()->OnProcessing())) {
    OnGameFault();
  } else {
    dflog::Error("there is no available option to reconnect");
    world_.ReloadFirstScene();
  }
}

void NetworkSession::OnLeftRoom() {
  // The leave went through: updates are listened to again in the next room.
  isLeaving = false;
  if (searchAgain_) {
    searchAgain_ = false;
    pendingSearch_ = true;
  }
  // A search or a watch asked for while the last room was being left goes now.
  if (!client_.IsConnectedAndReady()) return;
  if (pendingWatch_) JoinWatchedRoom();
  else if (pendingSearch_) Search();
  // The players' lobby opened while a match's room was still being left.
  else if (playerLobby_ && !joiningPlayerLobby_) JoinPlayerLobby();
}

void NetworkSession::OnGameFault() {
  dflog::Info(std::string("game fault in state ") + std::string(GameStateName(world_.State())));
  MatchmakingScreen* screen = lobby::Screen();
  if (screen && screen->OnProcessing()) {
    std::string reason;
    if (world_.OpenInformationTag() == "invalid") reason = "due to your internet connection";
    else if (world_.State() == GAME_STATE::CANCELMATCH) reason = ", please try it again";
    else if (client_.InRoom()) reason = "You already joined the specified game";
    else reason = "Late joining detected\nmatch could not be started due to your internet connection.";
    world_.ClearLastMatch();
    world_.RemoveAllWidgets();
    world_.Inform(Localize("Lobby.MatchInvalid"), FormatText(Localize("Lobby.MatchCanceledReason"), {reason}),
                  [this] { world_.ReloadFirstScene(); }, "invalid");
  }
}

void NetworkSession::OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room) return;
  if (room->Name != stepsRoom_) {
    steps_.clear();
    stepsRoom_ = room->Name;
  }
  // After a rejoin the log comes again from the start: keep what is new.
  for (size_t i = 0; i < steps.size(); ++i) {
    const int64_t n = static_cast<int64_t>(first) + static_cast<int64_t>(i);
    if (n < static_cast<int64_t>(steps_.size())) continue;
    if (n > static_cast<int64_t>(steps_.size())) {
      dflog::Error("a gap in the confirmed steps before step " + std::to_string(n));
      return;
    }
    steps_.push_back(steps[i]);
  }
}

void NetworkSession::OnMasterClientSwitched(const rooms::Player& player) {
  dflog::Info("master is now " + player.NickName);
  if (PlayerLobbyRoom()) return;
  const rooms::Player* local = client_.LocalPlayer();
  VKR_Gameplay::SetIsMaster(local && local->ActorNumber == player.ActorNumber);
}

// --- Match start ---

std::string NetworkSession::ReadyToken() const {
  const rooms::Room* room = client_.CurrentRoom();
  return room ? room->Name : std::string();
}

void NetworkSession::StartGoToGame() {
  started = true;
  dflog::Info("go to game");
  RecetMatch& match = world_.Match();
  if (match.gameData.matchType == MatchType::pwf) match.gameData.matchType = MatchType::oneononeBet;
  if (match.gameData.matchType == MatchType::passandplay) {
    world_.SetState(GAME_STATE::INGAME);
    return;
  }
  const rooms::Player* me = client_.LocalPlayer();
  if (me && IsPlayer(*me) && !wroteReady_) {
    wroteReady_ = true;
    // Each player says it is ready in its own property; the room's names are for the lists.
    client_.SetLocalPlayerProperties({{K(roomkeys::kReady), ReadyToken()}});
    if (IsMaster()) {
      std::vector<std::string> names;
      for (const auto& [actor, p] : client_.CurrentRoom()->Players)
        if (actor <= 2 && IsPlayer(p)) names.push_back(p.NickName);
      client_.SetRoomProperties({{K(roomkeys::kPlayers), names}});
    }
  }
  goToGame_ = true;
  GoToGameCheck();
}

int NetworkSession::ReadyPlayers() const {
  const rooms::Room* room = client_.CurrentRoom();
  if (!room) return 0;
  const std::string token = ReadyToken();
  int ready = 0;
  for (const auto& [actor, p] : room->Players) {
    if (actor > 2) continue;
    const auto mark = TextOf(Find(p.CustomProperties, roomkeys::kReady));
    ready += mark && *mark == token ? 1 : 0;
  }
  return ready;
}

void NetworkSession::GoToGameCheck() {
  if (!goToGame_) return;
  // A cancelled match never enters the game.
  if (world_.State() == GAME_STATE::CANCELMATCH) {
    goToGame_ = false;
    return;
  }
  if (!client_.InRoom()) return;  // back after a reconnection
  const int ready = ReadyPlayers();
  constexpr int kExpected = 2;
  MatchmakingScreen* screen = lobby::Screen();
  if (ready >= kExpected) {
    goToGame_ = false;
    dflog::Info("both players are ready");
    if (screen) screen->SetLoadingText("Page.MatchMakingMenu.GetReady", {});
    world_.SetState(GAME_STATE::INGAME);
    return;
  }
  if (screen)
    screen->SetLoadingText("Page.MatchMakingMenu.WaitingPlayer", " " + std::to_string(ready) + "/" + std::to_string(kExpected));
}

void NetworkSession::StartFormationTimer() {
  world_.Toast("Widget.Message.SelectFormation");
  formationTimer_ = true;
  FormationTimerCheck();
}

void NetworkSession::FormationTimerCheck() {
  if (!formationTimer_) return;
  const double start = StartTime();
  if (start == 0) return;
  const double remaining = TimeRemaining(kFormationCountDown, start);
  if (remaining > 0) {
    world_.ShowFormation(true);
    world_.FormationTimerText(std::to_string(static_cast<int>(remaining + 0.5)));
  } else {
    formationTimer_ = false;
    world_.ShowFormation(false);
  }
}

double NetworkSession::StartTime() {
  const std::string key(roomkeys::kStartTime);
  if (const auto stored = PhotonServerTime::StoredStart(client_, key)) return *stored;
  if (!client_.CurrentRoom() || !IsMaster() || world_.ObserverActive()) return 0;
  const double now = client_.ServerTimestamp();
  if (now == 0) return 0;
  PhotonServerTime::FixStart(client_, key, now);
  return now;
}

double NetworkSession::TimeRemaining(double countDown, double startTime) const {
  return PhotonServerTime::TimeRemaining(countDown, startTime, client_.ServerTimestamp());
}

std::optional<std::string> NetworkSession::TrustedText(std::string_view key) const { return TextOf(Find(trusted_, key)); }

void NetworkSession::StopRoutines() {
  goToGame_ = false;
  formationTimer_ = false;
}

// --- Connection loss ---

void NetworkSession::OnDisconnected(rooms::DisconnectCause cause) {
  dflog::Info("disconnected, cause " + std::to_string(static_cast<int>(cause)) + " in state " +
              std::string(GameStateName(world_.State())));
  // A light left green on a client that is gone would report a connection nobody has.
  StatusIndicator::ChangePwfLobbyStatus(false);
  StatusIndicator::ChangePwfChatStatus(false);
  // The live list was waiting for its lobby: it will not come (an expired ticket restarts the game instead).
  if (lobbyPending_ && cause != rooms::DisconnectCause::ClientLogic && cause != rooms::DisconnectCause::AuthTicketExpired &&
      !reconnect_.active)
    OnCannotJoinLobby();
  if (cause == rooms::DisconnectCause::ClientLogic) {
    // the client's own disconnects: log-out, a failed match creation, the match's end
  } else if (cause == rooms::DisconnectCause::AuthTicketExpired) {
    world_.ReloadFirstScene();
  } else if (world_.State() != GAME_STATE::TAVRINLOGIN && !world_.Offline()) {
    RaiseInternetStatus(false);
    world_.SetState(GAME_STATE::DISCONNECTED);
  }
  // The connection attempt is over either way: its "Connecting to server" request ends too.
  world_.HideLoading("photon");
  if (world_.State() != GAME_STATE::MAIN_MENU_OFFLINE) world_.HideLoading("");
}

void NetworkSession::RaiseInternetStatus(bool on) {
  raising_ = true;
  lobby::OnInternetStatusChanged().Invoke(on);
  raising_ = false;
  HandleInternetStatusChanged(on);
}

void NetworkSession::HandleInternetStatusChanged(bool isConnected) {
  std::string event;
  if (!isConnected) {
    world_.ShowNoInternet(true);
    if (world_.Offline() || isReconnecting) return;
    world_.HideLoading("");
    event = "offline-mainmenu";
  } else if (isReconnecting && client_.IsConnectedAndReady() && (client_.InLobby() || client_.InRoom())) {
    world_.ShowNoInternet(false);
    event = "online";
  } else {
    return;
  }
  if (!(lobby::Screen() && lobby::Screen()->OnProcessing())) world_.MainMenuEvent(event);
}

void NetworkSession::HandleRetryReconnect() {
  dflog::Error(std::string("retry from ") + std::string(GameStateName(world_.PreviousState())) + " / " +
               std::string(GameStateName(world_.State())));
  if (world_.State() == GAME_STATE::MATCHMAKING || world_.PreviousState() == GAME_STATE::MATCHMAKING) {
    CancelMatch();
    LeaveRoom();
    if (MatchmakingScreen* screen = lobby::Screen()) screen->StopWatcher(Localize("Lobby.DisconnectedBeforeMatch"));
    return;
  }
  if (reconnect_.active) return;  // one reconnection at a time
  if (!Reconnect()) return;
  world_.ShowLoading("Widget.Loading.Reconnecting", "");
  reconnect_ = {true, false, 0};
}

bool NetworkSession::Reconnect() {
  isReconnecting = client_.ReconnectAndRejoin();
  toMaster_ = false;
  if (!isReconnecting) isReconnecting = toMaster_ = client_.ReconnectToMaster();
  if (isReconnecting) {
    world_.ShowLoading(kNoStep, "");
  } else {
    world_.CheckWallet([this](bool answered) {
      if (answered) world_.ReloadFirstScene();
      else world_.Toast("Widget.Message.FailedToReconnect");
    });
  }
  dflog::Error(std::string("reconnect: ") + (isReconnecting ? "accepted" : "refused"));
  return isReconnecting;
}

void NetworkSession::Tick(double deltaSeconds) {
  GoToGameCheck();
  FormationTimerCheck();
  if (!reconnect_.active) return;
  reconnect_.elapsed += deltaSeconds;
  if (!reconnect_.waitingRoomOrLobby) {
    if (client_.IsConnectedAndReady()) {
      reconnect_.waitingRoomOrLobby = true;
    } else if (reconnect_.elapsed >= kReconnectLimitSeconds) {
      dflog::Error("the room service was not reached in " + std::to_string(static_cast<int>(reconnect_.elapsed)) + " s");
      RaiseInternetStatus(false);
      world_.ShowNoInternet(true);
      world_.HideLoading("");
      // A timed-out reconnection is over: the next retry, or the offline road, starts afresh.
      reconnect_ = {};
      isReconnecting = false;
      return;
    }
  }
  if (reconnect_.waitingRoomOrLobby) {
    // Back in a lobby, or straight back in the room: either ends the wait.
    if (client_.InLobby() || client_.InRoom()) {
      RaiseInternetStatus(true);
      isReconnecting = false;
      reconnect_ = {};
      dflog::Info("Succesfully reconnected");
      world_.HideLoading("");
    } else if (reconnect_.elapsed >= 2 * kReconnectLimitSeconds) {
      dflog::Error("connected again, but neither a lobby nor the room followed");
      world_.ShowNoInternet(true);
      world_.HideLoading("");
      reconnect_ = {};
      isReconnecting = false;
    }
  }
}
