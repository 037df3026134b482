#pragma once
// One copy of the game as a person plays an online one-on-one: the client on a
// headless screen with scripted touches, its own data folder, the real game
// backend and room service at `serverUrl`. The road goes from the log-in page
// through the one-on-one menu, the formation, matchmaking and the match (shots
// dragged by a scripted player) to the result page. Every wait is a bounded
// number of frames; between frames the network gets a moment.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game/client_app.h"
#include "client/api/api_manager.h"
#include "client/assets/asset_holder_manager.h"
#include "client/lobby/live_room_page.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_networking.h"
#include "client/match/game_manager.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/turn_places.h"
#include "client/match_play/win_loss_page.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/one_on_one_card.h"
#include "client/match_view/stadium_view.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/game_view.h"
#include "platform/render/input_event.h"
#include "simulation/rules/enum_names.h"
#include "tests/matchclient/scripted_player.h"

namespace onlinetest {

// What a watcher saw: the live row before watching, and the match as it was played.
// The stadium as the match scene shows it (at the match's last frame): "kept" when the themed assets'
// label is the player's own theme, else the label; then the grounds' picture ("" for none).
inline std::string StadiumShown(engine::ui::UiDriver& driver) {
  engine::GameObject* o = driver.Find("Grounds");
  auto* sprite = o ? o->GetComponent<engine::fx::SpriteRenderer>() : nullptr;
  const std::string& label = LumoraVessaAssetHolderManager::CurrentAssetLabel;
  return (label == LumoraVessaAssetHolderManager::PlayerTheme() ? std::string("kept") : label) + "|" +
         (sprite ? sprite->sprite : std::string());
}

struct WatchEnd {
  std::string failure;
  std::string row;         // players, mode, end and watcher count as the live list shows them
  int32_t stepsSeen = 0;   // steps replayed in the match scene
  bool advanced = false;   // the steps went on while the watcher looked
  bool spectating = false;
  bool controls = true;    // the match scene offered this copy a control of the shots
  std::string message;     // the result page's line
  std::string commentator;  // the name on the commentator's panel, when it was shown
  std::string joinTitle;     // the matchmaking page's title while the watcher joined
  std::string searchLine;    // a searcher's waiting line, had the joining watcher been shown one
  std::vector<std::string> matchLayout;  // what broke the layout rules on the match screen
  // Every pair of names the score bar showed, in order ("left|right").
  std::vector<std::string> names;
  std::string stadium;  // StadiumShown as the match played
};

struct RoadEnd {
  std::string failure;  // empty when the result page was reached
  std::string result;   // winner, scores and end reason as the page and the match say
  uint64_t checksum = 0;
  int32_t steps = 0;
  std::string matchId;
  std::string screen;
  // The message shown instead of the result page when the backend did not take the result.
  std::string notice;
  // The result page as shown: "score|first name|second name|the line under the loser|message".
  std::string page;
  // Where on the screen the first disc this phone shot from lay ("left" or "right" of the
  // middle), and the name the HUD showed at its left then.
  std::string ownDiscs, leftName;
  std::vector<std::string> matchLayout;  // what broke the layout rules on the match screen
  std::string stadium;                   // StadiumShown as the match played
};

// The match screen is looked at twice: once it is under way, and at the first turn after
// the first goal (the goal's banner gone, the score changed).
class MatchLayoutLooks {
 public:
  void Look(engine::Runtime& runtime, QuantumSimulation& game, std::vector<std::string>& into) {
    const Match* m = game.CurrentMatch();
    if (!m || !game.IsRunning()) return;
    const bool due = looks_ == 0 ? game.StepsDone() > 40
                                 : looks_ == 1 && m->Players[0].Score + m->Players[1].Score > 0 && m->Phase == MatchPhase::DiscSelect;
    if (!due) return;
    ++looks_;
    std::vector<std::string> found = engine::ui::LayoutProblems();
    if (const Frame* f = game.Verified()) {
      // The chat and call panels leave the whole stadium free: every disc can be seen and flicked.
      const match_view::PitchBounds b = match_view::StadiumExtentOf(*f);
      const engine::ui::Vec2 a = match_play::MatchCamera::ToCanvas(*f, b.min), c = match_play::MatchCamera::ToCanvas(*f, b.max);
      const engine::ui::Rect stadium{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
      for (const char* name : {"MatchChatPanel", "CallPanel", "CommentatorPanel"}) {
        const engine::GameObject* o = runtime.FindObject(name);
        if (o && o->ActiveInHierarchy() && !engine::ui::WorldRectOf(*o).Intersect(stadium).Empty())
          found.push_back(std::string(name) + " lies over the stadium");
      }
    }
    for (const std::string& p : found)
      if (std::find(into.begin(), into.end(), p) == into.end()) into.push_back(p);
  }

 private:
  int looks_ = 0;
};

// What a table's leaderboard showed: its rows and the player's own row pinned apart.
struct BoardSeen {
  std::string failure;
  std::vector<std::string> rows;    // "rank name" from the top
  std::string ownRow;               // "rank name" of the pinned row; empty when it is hidden
  bool pinnedApart = false;         // the pinned row lies below the list, whole on the screen, over no row
  std::vector<std::string> layout;  // what breaks the layout rules there
};

// The message the game shows when the backend cannot take a finished match's result.
inline constexpr const char* kResultNotTaken = "Failed connect to backend server";

class OnlinePlayer {
 public:
  static constexpr double kMenuFrame = 1.0 / 30;
  static constexpr double kMatchFrame = 0.1;

  // "local" has the server's match observer make the match; "local-direct" has the master ask the backend.
  OnlinePlayer(const std::string& serverUrl, const std::filesystem::path& folder, const std::string& environment = "local",
               int width = 1280, int height = 720)
      : folder_(folder) {
    std::filesystem::create_directories(folder_ / "keys");
    ::setenv("DF_DATA_DIR", folder_.c_str(), 1);
    ::setenv("DF_KEY_DIR", (folder_ / "keys").c_str(), 1);
    ::setenv("DF_ENVIRONMENT", environment.c_str(), 1);
    ::setenv("DF_SERVER_URL", serverUrl.c_str(), 1);
    PlayerSettings::InstallSecrets(
        std::make_unique<engine::ProtectedStorage>(folder_ / "secrets.bin", folder_ / "keys" / "key.bin"));
    ClientContext::Fresh();
    render::VideoOptions video;
    video.width = width;
    video.height = height;
    video.headless = true;
    const char* content = std::getenv("DF_CONTENT_DIR");
    video.contentDir = content ? content : "content";
    std::string error;
    view_ = render::GameView::Create(loop_.runtime, video, &error);
    if (!view_) throw std::runtime_error("no screen: " + error);
    auto scripted = std::make_unique<render::ScriptedInput>();
    input_ = scripted.get();
    view_->SetInput(std::move(scripted));
    view_->SetDrawing(false);
    app_ = std::make_unique<ClientApp>(loop_.runtime);
  }
  ~OnlinePlayer() {
    app_.reset();
    view_.reset();
    ClientContext::Fresh();
    PlayerSettings::InstallSecrets(nullptr);
  }

  engine::ui::UiDriver& Driver() { return driver_; }
  // While set, the scripted player takes no shot: the turn's timer runs on.
  bool holdShots = false;
  engine::Runtime& Runtime() { return loop_.runtime; }

  // Frames (with a moment for the network after each) until `done`; false when it never came.
  bool Until(const std::function<bool()>& done, int frames = 1500, double dt = kMenuFrame) {
    for (int i = 0; i < frames && !done(); ++i) {
      driver_.Frames(1, dt);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // The same for what only the network brings (a server's answer, a bare client's room): frames go
  // on until it comes or `seconds` of real time pass, as a frame count is luck on a busy machine.
  bool UntilReal(const std::function<bool()>& done, int seconds = 60, double dt = kMenuFrame) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      driver_.Frames(1, dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  Page_ID OpenPage() const { return UI_Manager::Instance() ? UI_Manager::Instance()->OpenPage : Page_ID::None; }
  bool InScene(const char* name) { return loop_.runtime.ActiveScene().Name() == name; }
  // The text of the shown object of that name (empty when none is shown).
  std::string TextOf(std::string_view name) const {
    engine::GameObject* o = driver_.Find(name);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->GetText() : std::string();
  }

  // The log-in page to the main menu; a session stored by an earlier start opens it without typing.
  std::string LogIn(const std::string& user, const std::string& password) {
    // A stored account is being signed in while the log-in page is covered.
    if (!Until([&] {
          return (OpenPage() == Page_ID::LoginMenu && driver_.IsShown("UserName") && !driver_.IsShown("LoadingOverlay")) ||
                 AtTheMainMenu();
        }))
      return "no log-in page: " + driver_.Screen();
    PlayerSettings::SetLoginCount(3);  // not this phone's first log-in: no tutorial
    if (!AtTheMainMenu()) {
      driver_.Type("UserName", user);
      driver_.Type("Password", password);
      if (!driver_.Press("Log in")) return "no log-in button";
    }
    if (!Until([&] { return AtTheMainMenu(); })) return "no main menu after the log-in: " + driver_.Screen();
    return {};
  }
  bool AtTheMainMenu() {
    return InScene("MainMenu") && OpenPage() == Page_ID::MainMenu && driver_.IsShown("One on one") &&
           !driver_.IsShown("LoadingOverlay");
  }

  OneOnOneCard* Card(const std::string& id) {
    for (engine::GameObject* root : loop_.runtime.ActiveScene().RootObjects())
      for (OneOnOneCard* c : root->GetComponentsInChildren<OneOnOneCard>(true))
        if (c->GameID == id) return c;
    return nullptr;
  }

  // The main menu to the formation picked and applied: the search starts.
  std::string StartQuickOneOnOne(const std::string& cardId) {
    if (!driver_.Press("One on one")) return "no one-on-one button";
    if (!Until([&] { return Card(cardId) && !driver_.IsShown("LoadingOverlay"); })) return "no card " + cardId + ": " + driver_.Screen();
    OneOnOneCard* card = Card(cardId);
    auto shown = [](const engine::Ref<engine::ui::Button>& b) { return b && b->Owner().ActiveInHierarchy(); };
    if (!shown(card->m_MVPJoinNowButton)) {
      // No ticket yet: the card's purchase (a free table costs nothing), then its join button.
      if (!shown(card->m_purchaseButton)) return "the card can be neither bought nor joined: " + driver_.Screen();
      PressObject(card->m_purchaseButton->Owner());
      if (!Until([&] { return shown(card->m_confirmPurchase); })) return "no purchase question: " + driver_.Screen();
      PressObject(card->m_confirmPurchase->Owner());
      if (!Until([&] { return shown(card->m_MVPJoinNowButton) && !driver_.IsShown("LoadingOverlay"); }))
        return "no join button after the purchase: " + driver_.Screen();
    }
    PressObject(card->m_MVPJoinNowButton->Owner());
    if (!Until([&] { return driver_.IsShown("Accept"); })) return "no terms: " + driver_.Screen();
    driver_.Press("Accept");
    if (!Until([&] { return driver_.IsShown("Play"); })) return "no play button: " + driver_.Screen();
    driver_.Press("Play");
    if (!Until([&] { return driver_.IsShown("Apply"); })) return "no formation widget: " + driver_.Screen();
    driver_.Press("Apply");
    if (!Until([&] { return GameStates::currentState == GAME_STATE::MATCHMAKING || InScene("InGame"); }, 60))
      return "no matchmaking after the formation: " + std::string(GameStateName(GameStates::currentState));
    return {};
  }

  // The main menu's live list to a match watched to its end.
  WatchEnd WatchTheFirstLiveMatch() {
    WatchEnd end;
    if (!driver_.Press("Live matches")) {
      end.failure = "no live button: " + driver_.Screen();
      return end;
    }
    LiveRoomPage* page = nullptr;
    auto listed = [&]() -> RoomViewItem* {
      page = UI_Manager::Instance() ? UI_Manager::Instance()->GetPage<LiveRoomPage>() : nullptr;
      if (!page || OpenPage() != Page_ID::LiveRoom) return nullptr;
      for (const auto& row : page->Rows())
        if (row && row->playerOne && !row->playerOne->GetText().empty()) return row.Get();
      return nullptr;
    };
    // The match is listed once both players are in it and named (its refresh: the room list's changes).
    if (!Until([&] { return listed() != nullptr; }, 4000)) {
      end.failure = "no live match listed: " + driver_.Screen();
      return end;
    }
    RoomViewItem* row = listed();
    end.row = row->playerOne->GetText() + " " + row->playerTwo->GetText() + " " + row->gameModeText->GetText() + " " +
              row->endText->GetText() + " " + row->spectatorText->GetText();
    PressObject(row->watchButton->Owner());
    if (!Until([&] {
          if (OpenPage() == Page_ID::MatchMaking) {
            end.joinTitle = TextOf("MatchMakingTitle");
            if (end.searchLine.empty()) end.searchLine = TextOf("MatchWaitLine");
          }
          return InScene("InGame") && QuantumSimulation::Default() && QuantumSimulation::Default()->HasGame(); }, 3000)) {
      end.failure = "no match scene for the watcher, state " + std::string(GameStateName(GameStates::currentState)) + ": " +
                    driver_.Screen();
      return end;
    }
    int32_t firstSeen = -1;
    MatchLayoutLooks looks;
    for (int i = 0; i < 20000 && OpenPage() != Page_ID::WinLossScreen; ++i) {
      QuantumSimulation* game = QuantumSimulation::Default();
      if (!game) break;
      looks.Look(loop_.runtime, *game, end.matchLayout);
      if (firstSeen < 0 && game->StepsDone() > 0) firstSeen = game->StepsDone();
      end.stepsSeen = game->StepsDone();
      if (game->IsRunning()) end.stadium = StadiumShown(driver_);
      if (i == 0) end.controls = game->Mode != TestMode::Observer || driver_.IsShown("CurveShot");
      if (end.commentator.empty() && driver_.IsShown("CommentatorName")) {
        end.commentator = driver_.Read("CommentatorName");
        ShotOfTheScreen("commentator");
      }
      const std::string names = TextOf("P1Name") + "|" + TextOf("P2Name");
      if (names != "|" && (end.names.empty() || end.names.back() != names)) end.names.push_back(names);
      // The kick-off caption is shown a moment, over nothing the watcher reads.
      if (driver_.IsShown("KickOffCaption"))
        for (const char* other : {"CommentatorPanel", "MatchEnd"}) {
          const engine::GameObject* a = driver_.Find("KickOffCaption");
          const engine::GameObject* b = driver_.Find(other);
          const std::string why = std::string("KickOffCaption lies over ") + other;
          if (a && b && !engine::ui::WorldRectOf(*a).Intersect(engine::ui::WorldRectOf(*b)).Empty() &&
              std::find(end.matchLayout.begin(), end.matchLayout.end(), why) == end.matchLayout.end())
            end.matchLayout.push_back(why);
        }
      driver_.Frames(1, kMatchFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    end.advanced = firstSeen >= 0 && end.stepsSeen > firstSeen;
    end.spectating = GameManager::Instance()->recentMatch.isSpectating;
    if (OpenPage() != Page_ID::WinLossScreen) {
      end.failure = "no result page for the watcher: " + driver_.Screen();
      return end;
    }
    end.message = driver_.Screen().find("Match is over") != std::string::npos ? "Match is over" : driver_.Screen();
    return end;
  }

  // Matchmaking to the result page, the match played by the scripted player;
  // `everyFrame` may disturb it (a lost connection).
  RoadEnd PlayToTheResult(int maxFrames, const std::function<void(QuantumSimulation&)>& everyFrame = {}) {
    RoadEnd end;
    if (!Until([&] { return InScene("InGame") && QuantumSimulation::Default() && QuantumSimulation::Default()->HasGame(); }, 3000)) {
      end.failure = "no match scene, state " + std::string(GameStateName(GameStates::currentState)) + ": " + driver_.Screen();
      return end;
    }
    ScriptedPlayer player(*input_, view_->Ui());
    MatchLayoutLooks looks;
    for (int i = 0; i < maxFrames; ++i) {
      QuantumSimulation* game = QuantumSimulation::Default();
      if (!game) break;
      if (OpenPage() == Page_ID::WinLossScreen || driver_.IsShown(kResultNotTaken)) break;
      if (everyFrame) everyFrame(*game);
      looks.Look(loop_.runtime, *game, end.matchLayout);
      if (game->IsRunning()) end.stadium = StadiumShown(driver_);
      if (end.ownDiscs.empty() && game->IsRunning())
        if (const auto places = match_play::PlacesForTheTurn(*game)) {
          const float middle = match_play::MatchCamera::Viewport().Center().x;
          end.ownDiscs = places->shooter.x < middle ? "left" : "right";
          end.leftName = TextOf("P1Name");
        }
      if (game->IsRunning() && !holdShots) player.Act(*game);
      driver_.Frames(1, kMatchFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    QuantumSimulation* game = QuantumSimulation::Default();
    if (driver_.IsShown(kResultNotTaken)) end.notice = driver_.Screen();
    if ((OpenPage() != Page_ID::WinLossScreen && end.notice.empty()) || !game) {
      end.failure = "no result page: " + driver_.Screen();
      return end;
    }
    const Match* m = game->CurrentMatch();
    end.checksum = game->Checksum();
    end.steps = game->StepsDone();
    end.matchId = GameManager::Instance()->recentMatch.matchId;
    end.result = std::to_string(m->Players[0].Score) + "-" + std::to_string(m->Players[1].Score) + " winner " +
                 (m->Winner.IsValid() ? std::to_string(m->Winner.Slot()) : std::string("none")) + " " +
                 std::string(rules::NameOf(m->EndReason));
    end.screen = driver_.Screen();
    end.page = ResultPage();
    ShotOfTheScreen("result");
    return end;
  }

  // With DF_TEST_SHOTS naming a folder, the screen as a person sees it goes there as
  // <player>_<what>.png (a test's pictures to look at; nothing checks them).
  void ShotOfTheScreen(const std::string& what) {
    const char* folder = std::getenv("DF_TEST_SHOTS");
    if (!folder || !*folder) return;
    view_->SetDrawing(true);
    view_->RedrawAll();
    view_->Render();
    const std::string error = view_->Screenshot(std::string(folder) + "/" + PlayerSettings::LocalPlayerID() + "_" + what + ".png");
    if (!error.empty()) std::cerr << "no screenshot: " << error << "\n";
    view_->SetDrawing(false);
  }

  // The result page's texts: "score|first name|second name|the line under the loser|message".
  std::string ResultPage() const {
    auto* page = UI_Manager::Instance() ? UI_Manager::Instance()->GetPage<WinLossOnlinePage>() : nullptr;
    if (!page) return "";
    const auto text = [](const engine::Ref<engine::ui::Text>& t) {
      return t.Get() && t->Owner().ActiveInHierarchy() ? t->GetText() : std::string();
    };
    const std::string reason = text(page->__player1.DisconnectReason) + text(page->__player2.DisconnectReason);
    return text(page->__scoreText) + "|" + text(page->__player1.UsernameText) + "|" + text(page->__player2.UsernameText) + "|" +
           reason + "|" + text(page->__messageText);
  }

  // The result page (or the main menu) to the leaderboard of the one-on-one table `cardId`, through the
  // menu's one-on-one cards and the card's leaderboard button, as a person goes there.
  BoardSeen OpenTheTablesBoard(const std::string& cardId) {
    BoardSeen seen;
    if (OpenPage() == Page_ID::WinLossScreen && !driver_.Press("Home")) {
      seen.failure = "no way home from the result page: " + driver_.Screen();
      return seen;
    }
    if (!Until([&] { return AtTheMainMenu(); })) {
      seen.failure = "no main menu: " + driver_.Screen();
      return seen;
    }
    if (!driver_.Press("One on one")) {
      seen.failure = "no one-on-one button";
      return seen;
    }
    if (!Until([&] { return Card(cardId) && !driver_.IsShown("LoadingOverlay"); })) {
      seen.failure = "no card " + cardId + ": " + driver_.Screen();
      return seen;
    }
    PressObject(Card(cardId)->m_LeaderboardButton->Owner());
    Lumora_LeaderBoard* board = nullptr;
    const bool answered = Until([&] {
      board = UI_Manager::Instance()->GetPage<Lumora_LeaderBoard>();
      return OpenPage() == Page_ID::Leaderboard && board && board->canSendLBRequest && !board->Rows().empty() &&
             !driver_.IsShown("RefreshSpinner") && !driver_.IsShown("LoadingOverlay");
    });
    if (!answered) {
      seen.failure = "no rows on the leaderboard: " + driver_.Screen();
      return seen;
    }
    driver_.Frames(1, kMenuFrame);
    const auto entry = [](Lumora_LeaderBoardPlayer& row) { return row.rank->GetText() + " " + row.Name->GetText(); };
    for (Lumora_LeaderBoardPlayer* row : board->Rows()) seen.rows.push_back(entry(*row));
    engine::GameObject* own = board->highlightPrefab.Get();
    if (own && own->ActiveInHierarchy()) {
      seen.ownRow = entry(*own->GetComponent<Lumora_LeaderBoardPlayer>());
      // The list's box: the view it scrolls in.
      engine::GameObject& rows = *board->LeaderBoardPointParentObject;
      auto* scroll = rows.GetComponentInParent<engine::ui::ScrollRect>();
      const render::Rect pinned = ScreenRect(*own), list = ScreenRect(scroll ? scroll->Owner() : rows);
      const float w = static_cast<float>(view_->Screen().Width()), h = static_cast<float>(view_->Screen().Height());
      seen.pinnedApart = pinned.y >= list.y + list.h && pinned.x >= 0 && pinned.y >= 0 && pinned.x + pinned.w <= w &&
                         pinned.y + pinned.h <= h;
      for (Lumora_LeaderBoardPlayer* row : board->Rows())
        if (!pinned.Intersect(view_->Ui().ToCanvas(engine::ui::ShownRectOf(row->Owner()))).Empty()) seen.pinnedApart = false;
    }
    seen.layout = engine::ui::LayoutProblems();
    return seen;
  }

  render::Rect ScreenRect(engine::GameObject& o) { return view_->Ui().ToCanvas(engine::ui::WorldRectOf(o)); }

  // The screen as it is now, drawn whole into a PNG; empty on success, else why not.
  std::string Shot(const std::string& path) {
    view_->SetDrawing(true);
    view_->RedrawAll();
    driver_.Frames(1, kMenuFrame);
    const std::string failure = view_->Screenshot(path);
    view_->SetDrawing(false);
    return failure;
  }
  // A finger put down at one place, moved to another over `frames` frames and lifted there.
  void Drag(float x0, float y0, float x1, float y1, int frames = 12) {
    render::InputEvent e;
    e.kind = render::InputEvent::Kind::Touch;
    for (int i = 0; i <= frames + 1; ++i) {
      const float t = static_cast<float>(std::min(i, frames)) / static_cast<float>(frames);
      e.phase = i == 0 ? render::TouchPhase::Began : i <= frames ? render::TouchPhase::Moved : render::TouchPhase::Ended;
      e.x = x0 + (x1 - x0) * t;
      e.y = y0 + (y1 - y0) * t;
      input_->Push(e);
      driver_.Frames(1, kMenuFrame);
    }
  }
  // A tap in the middle of the object, as a finger gives it, and one frame.
  void PressObject(engine::GameObject& o) {
    const render::Rect r = ScreenRect(o);
    input_->Tap(r.x + r.w / 2, r.y + r.h / 2);
    driver_.Frames(1, kMenuFrame);
  }

 private:

  std::filesystem::path folder_;
  engine::FakeLoop loop_;
  engine::ui::UiDriver driver_{loop_.runtime, *loop_.clock};
  std::unique_ptr<render::GameView> view_;
  render::ScriptedInput* input_ = nullptr;
  std::unique_ptr<ClientApp> app_;
};

}  // namespace onlinetest
