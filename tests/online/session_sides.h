/*
 * Lets several network sessions meet in one process, step by step. A session talks to its
 * FakeWorld, whose public fields a test sets to choose the replies and whose vectors it reads to
 * see what was asked. Replies from the game server are not given inside the call but put in one
 * queue shared by the sides, which Sides::Frame empties after the clients' turn and before the
 * sessions tick. State changes pass through SetState, which calls back into the session.
 */
#pragma once
// Network sessions meeting in rooms of the room service in this process (no
// sockets, one fake clock): each side is a room client, a world that records
// what the screens were asked to do, and the session between them. Pump runs
// the service, the clients, the sessions' frames and the game server's answers.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/network_session.h"
#include "tests/rooms/loop_rooms.h"

namespace onlinetest {

struct Seen {
  std::string title, text;
  std::function<void()> onOk;
};

class FakeWorld : public SessionWorld {
 public:
  explicit FakeWorld(std::string id, std::deque<std::function<void()>>& answers) : id_(std::move(id)), answers_(answers) {}

  // Null until the Side's constructor sets it; a state change before that is recorded but reaches
  // no session.
  NetworkSession* session = nullptr;
  GAME_STATE state = GAME_STATE::MAIN_MENU, previous = GAME_STATE::MAIN_MENU;
  std::vector<GAME_STATE> history;
  RecetMatch match;
  // A copy apart from `match`: later edits to `match` do not reach it until SetPlayMatch is called
  // again.
  std::optional<RecetMatch> stored;
  bool observer = false, offline = false, walletAnswers = true;
  std::optional<std::string> refuseCreate;  // the game server refuses with this
  std::optional<std::string> refuseObserver;
  std::vector<std::string> createCalls, observerCalls, toasts, mainMenuEvents, scenes, remoteLogs;
  std::vector<Seen> informed;
  std::vector<bool> noInternet;
  int firstSceneReloads = 0;
  int matchNumber = 0;

  GAME_STATE State() const override { return state; }
  GAME_STATE PreviousState() const override { return previous; }
  // Entering the current state again does nothing: no history entry, no callback, and `previous`
  // stays. The fields are set before the session is told, so State() inside OnStateEntered gives
  // the new state, and a further SetState from there lands after this one in `history`.
  void SetState(GAME_STATE s) override {
    if (s == state) return;
    previous = state;
    state = s;
    history.push_back(s);
    if (session) session->OnStateEntered(s);
  }
  RecetMatch& Match() override { return match; }
  void SetPlayMatch() override { stored = match; }
  void ClearLastMatch() override { stored.reset(); }
  // More than a question: on true it overwrites `match` with the stored copy. A stored match
  // without a room name counts as none.
  bool IsMatchActive() override {
    if (!stored || stored->roomName.empty()) return false;
    match = *stored;
    return true;
  }
  std::string LocalPlayerId() const override { return id_; }
  rooms::ConnectSettings ConnectSettings() const override { return roomstest::LoopRooms::Settings(id_); }
  bool ObserverActive() const override { return observer; }
  std::string ObserverHost() const override { return "http://observer.test/match"; }
  bool Offline() const override { return offline; }
  std::map<std::string, int> OpponentCounts() const override { return opponentCounts; }
  std::map<std::string, int> opponentCounts;
  void CreateNewMatch(const std::string& p1, const std::string& p2, const std::string&, const std::string&, bool,
                      MatchType type, const std::string& gameId,
                      std::function<void(const APIResponse::CreateMatchResponse&)> done, Failed failed) override {
    createCalls.push_back(p1 + " v " + p2 + " " + std::string(MatchTypeName(type)) + " " + gameId);
    // The refusal and the number are taken at the call, not when the answer runs, so changing
    // `refuseCreate` afterwards does not alter an answer already queued. Refused calls use up a
    // number too: if ann's first call is refused, her second gets "match-ann-2". The queued answer
    // holds `this`, so the world must still exist when Frame runs it.
    const std::optional<std::string> refuse = refuseCreate;
    const int n = ++matchNumber;
    answers_.push_back([done, failed, refuse, n, this] {
      if (refuse) return failed(*refuse);
      APIResponse::CreateMatchResponse a;
      a._id = "match-" + id_ + "-" + std::to_string(n);
      done(a);
    });
  }
  // Only a refusal is ever reported; without one the queued answer does nothing.
  void CallObserver(const std::string& url, const std::string& body, Failed failed) override {
    observerCalls.push_back(url + " " + body);
    const std::optional<std::string> refuse = refuseObserver;
    answers_.push_back([failed, refuse] {
      if (refuse) failed(*refuse);
    });
  }
  // Answers inside the call, unlike CreateNewMatch, so `done` runs before the session's own call
  // returns.
  void CheckWallet(std::function<void(bool)> done) override { done(walletAnswers); }
  void Inform(const std::string& title, const std::string& text, std::function<void()> onOk, const std::string&) override {
    informed.push_back({title, text, std::move(onOk)});
  }
  void Toast(const std::string& key) override { toasts.push_back(key); }
  void ShowLoading(const std::string&, const std::string&) override { ++loading; }
  // One hide clears however many shows came before it; `loading` is not a balanced count.
  void HideLoading(const std::string&) override { loading = 0; }
  void ShowNoInternet(bool show) override { noInternet.push_back(show); }
  void MainMenuEvent(const std::string& e) override { mainMenuEvents.push_back(e); }
  void ReloadFirstScene() override { ++firstSceneReloads; }
  void LoadScene(const std::string& name) override { scenes.push_back(name); }
  void ShowFormation(bool show) override { formationShown = show; }
  void FormationTimerText(const std::string& text) override { formationTimer.push_back(text); }
  void RemoteLog(const std::string& name, const std::string& value) override { remoteLogs.push_back(name + " " + value); }

  int loading = 0;
  bool formationShown = false;
  std::vector<std::string> formationTimer;

 private:
  std::string id_;
  std::deque<std::function<void()>>& answers_;
};

struct Side {
  Side(roomstest::LoopRooms& loop, const std::string& id, std::deque<std::function<void()>>& answers)
      : client(loop.NewClient()), world(id, answers) {
    // Made last because it is built on the world and the client. As the last member it is also
    // destroyed first, while both still exist.
    session = std::make_unique<NetworkSession>(world, *client);
    world.session = session.get();
  }
  std::unique_ptr<rooms::RoomClient> client;
  FakeWorld world;
  std::unique_ptr<NetworkSession> session;
};

class Sides {
 public:
  // The order of these members matters: `sides` is destroyed before `answers` and `loop`, and each
  // world keeps a reference to `answers`.
  roomstest::LoopRooms loop;
  std::deque<std::function<void()>> answers;
  std::vector<std::unique_ptr<Side>> sides;
  // Not owned: whoever adds a client here must keep it alive for as long as frames run.
  std::vector<rooms::RoomClient*> extra;  // clients without a session (a rogue, the observer)

  Side& Add(const std::string& id) {
    sides.push_back(std::make_unique<Side>(loop, id, answers));
    return *sides.back();
  }
  // One frame of `frameSeconds` game time for everyone, `ms` on the service's clock.
  void Frame(double frameSeconds = 1.0 / 60, int64_t ms = 16) {
    std::vector<rooms::RoomClient*> clients;
    for (auto& s : sides) clients.push_back(s->client.get());
    for (rooms::RoomClient* c : extra) clients.push_back(c);
    // The clock moves before the service ticks, so messages and timeouts of this frame are judged
    // at the new time.
    loop.now += ms;
    loop.Service().Tick(loop.now);
    for (rooms::RoomClient* c : clients) c->Service();
    // Each answer leaves the queue before it is called, since it may queue another; that one still
    // runs in this frame. Answers to calls made in the Tick below wait for the next frame.
    while (!answers.empty()) {
      auto a = std::move(answers.front());
      answers.pop_front();
      a();
    }
    // A side whose session has been reset is passed over here, though its client was still
    // serviced above.
    for (auto& s : sides)
      if (s->session) s->session->Tick(frameSeconds);
  }
  // Frames until `done`, at most `frames` of them.
  bool Until(const std::function<bool()>& done, int frames = 300) {
    // `done` is asked before each frame and once more at the end, so it should change nothing
    // itself. The default 300 frames are 5 seconds of game time and 300 * 16 = 4800 ms on the
    // service's clock.
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  // The match is filled in before the state changes, because SetState calls the session at once.
  // If the side is already in SELECTFORMATION, the session hears only OnFormationApplied.
  static void QuickOneOnOne(Side& s, const std::string& game = "oneonone-free") {
    s.world.match = RecetMatch();
    s.world.match.gameData.gameID = game;
    s.world.match.gameData.matchType = MatchType::oneononeBet;
    s.world.SetState(GAME_STATE::SELECTFORMATION);
    s.session->OnFormationApplied();
  }
  // Puts a side into matchmaking for a room named beforehand; as above, the match must be complete
  // before SetState. Both sides need the same `room` to meet.
  static void Agreed(Side& s, const std::string& room, ChallengeSource source = ChallengeSource::Private,
                     std::optional<std::vector<RequestData>> data = std::nullopt) {
    s.world.match = RecetMatch(room, source);
    s.world.match.gameData.gameID = "oneonone-free";
    s.world.match.gameData.matchType = MatchType::oneononeBet;
    s.world.match.gameData.data = std::move(data);
    s.world.SetState(GAME_STATE::MATCHMAKING);
  }
};

}  // namespace onlinetest
