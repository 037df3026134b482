#pragma once
// The text chat's handler of one scene: it subscribes the scene's channels,
// publishes public text, sends private records and reacts to the ones it gets:
// direct text, mentions and the play requests that end with both players starting
// the same match. Every sender it reads is the one the chat service verified.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/chat/chat_record.h"
#include "client/match/match_records.h"
#include "client/services/client_context.h"
#include "client/widgets/chat_component.h"
#include "platform/engine/component.h"

class VKR_MainChat : public engine::Component {
 public:
  using ChatType = ::ChatType;
  static constexpr const char* k_GlobalChannel = "Global";
  static constexpr const char* k_PrivateChannel = "Private";
  static constexpr const char* k_PublicMatch = "PublicMatch";
  static constexpr const char* kBuildMismatch = "Build version is not the same";
  // A refusal goes to the challenger in these words; each phone shows the known ones in
  // its own language and any other as it came.
  static std::string ShownRefusal(const std::string& reason);
  static constexpr int64_t kRequestLifetimeMs = 100000;
  // At most this many mention records go out for one message.
  static constexpr size_t kMaxMentions = 5;

  double challengeTimeout = 30;  // seconds an answer or a start record is good for
  std::vector<ChallengeData> m_challengeData;
  struct State {
    std::string lastMatchID;  // the secret of the last match started
  };
  static inline std::string& lastMatchID = ClientContext::Part<State>().lastMatchID;

  // What the views show; each may be empty.
  std::function<void(const std::string& sender, const std::string& conversation, const std::string& text)> onDirectText;
  std::function<void(const std::string& sender, const std::string& conversation, const std::string& key)> onEmoji;
  std::function<void(const ChallengeData& request)> onChallengeReceived;
  // A publisher's answer to "is your offer still open" (the offer line that asked takes it).
  static inline std::function<void(const std::string& publisher, const std::string& gameID, bool available)> onOfferAnswer;

  // A challenge to one player (a private record); false when it could not be sent.
  virtual bool SendPWFRequestTo(const std::string& receiverId, const ChallengeContent& content);
  // An open offer on a public channel; it is logged as this player's open offer
  // (no second player yet) until someone takes it up.
  bool SendPublicMatchMessage(const ChallengeContent& content, const std::string& channel);
  // The clock every player's stamps are read against (the chat service's), in milliseconds.
  int64_t NowMs() const;

  virtual void SendPublicMessage(const std::string& message, const std::string& channel);
  void SendPrivate(const std::string& target, ChatType chatType, const std::string& message);
  virtual bool SendPrivateMessage(const std::string& target, const std::string& message);
  virtual void OnConnected();
  virtual void SetActiveChannel();
  virtual void ConnectTo(const std::string& channel, int lastMessageID, int historyID);
  virtual void OnDisconnected();
  virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages);
  // `sender` is the author, `channelName` the conversation.
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName);

  // Play requests.
  ChallengeData& LogPWFRequest(const std::string& player1, const std::string& player2, const ChallengeContent& content);
  ChallengeData* GetChallengeDataByPlayer1(const std::string& userID);
  ChallengeData* GetChallengeDataByPlayer2(const std::string& userID);
  // This player's own offer for `gameID` that nobody has taken up yet.
  ChallengeData* OpenOffer(const std::string& gameID);
  void ClearPWFRequest() { m_challengeData.clear(); }
  void AcceptRequest(bool now, const ChallengeData& challengeData, ChallengeSource source);
  void StartPWFRequest(bool now, ChallengeSource source, const ChallengeData& challengeData);
  void DeclinePWFRequest(const std::string& userID, const std::string& reason);
  void CheckPublicMatch(const std::string& receiver, const std::string& gameID);
  void ResponseMatchCheck(const std::string& receiver, const std::string& gameID, bool available);

  // The names a message mentions ("@name " each), without the local player, at most
  // kMaxMentions; "@ " names nobody.
  static std::vector<std::string> Mentions(const std::string& message, const std::string& localId);
  // The message with each mention made a link to that player's menu (peer text escaped).
  static std::string UpdatePlayerTag(const std::string& message);

  // The local player's id and the shared clock; tests give their own.
  std::function<std::string()> localId;
  std::function<int64_t()> nowMs;
  std::function<int()> buildCode;
  // Starts the agreed match on this phone; empty: the game's own start.
  std::function<void(const ChallengeContent&, const std::string& secret)> startMatch;
  // Whether the player is in a room now (then a start record says "not now").
  std::function<bool()> inRoom;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void OnStart() {}

 private:
  std::string AcceptRecord(ChatType type, bool now, ChallengeSource source, const ChallengeData& data);
  std::string LocalId() const;
  bool InMatchScene() const;
  void OnPrivateChallenge(const std::string& sender, const ChatData& record);
  void OnAnswer(const std::string& sender, const ChatData& record, bool start);
  void OnCantPlay(const ChatData& record);
  void OnCheck(const std::string& sender, const ChatData& record, bool answer);
};
