/*
 * Loads the leagues, builds a row for each from the row template, asks the server for the player's
 * standing in it, and stores the decision that a press of the row's button acts on. In the friends
 * mode a row also follows the clock: each frame counts down to the sign-up or the games, and the
 * end of a wait for games is put to the server before Play appears. Answers come later than their
 * requests, so handlers that touch the page or a row hold Refs and test them first.
 */
#include "client/league/league_menu_page.h"

#include <charconv>

#include "client/league/league_lobby.h"
#include "client/league/league_reminders.h"
#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/lobby/goal_rules.h"
#include "client/match/game_manager.h"
#include "client/phone_services/push_messaging_handler.h"
#include "client/services/game_states.h"
#include "client/services/time_utility.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/widget_components.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

void Inform(const std::string& title, const std::string& text) {
  InformationWidget::Info info;
  info.title = title;
  info.content = text;
  info.okLable = Localize("Ui.Ok");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// A friends league's sign-up window, as far as its dates can be read (the server holds
// the sign-up to both ends).
std::string SignUpLine(const LeagueRecord& card) {
  // The closing date takes precedence; the opening date shows only when the closing one can't be
  // read.
  if (const auto to = league::ShortDateTime(card.RegistrationEndDate)) return FormatText(Localize("League.SignUpBy"), {*to});
  if (const auto from = league::ShortDateTime(card.RegistrationStartDate)) return FormatText(Localize("League.SignUpFrom"), {*from});
  return {};
}

// Accepts the text only if all of it is a number that fits: "1700" gives 1700, while "", "17a", "
// 17" and an overflowing number give nothing.
std::optional<long long> WholeNumber(const std::string& text) {
  long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::string DateLine(const LeagueRow& row) {
  // A league without the date its status names shows no date line.
  const bool over = row.status == "closed" || row.status == "ended";
  // A status that is neither active nor over shows the start date, so an unknown one reads as a
  // league yet to start.
  const std::string& date = row.status == "active" || over ? row.endDate : row.startDate;
  if (date.empty()) return {};
  return FormatText(Localize(row.status == "active" ? "League.EndingOn" : over ? "League.EndedOn" : "League.StartingOn"), {date});
}

}  // namespace

void LeagueMenuPage::OnToggle(bool on, const StateData&) {
  if (on) RequestData();
}

// Gives the time in seconds since 1970, or nothing while the time service's year is 1 or less. A
// new answer from that service restarts the frame count and drops the server correction, which was
// measured against the old one. With an answer at 1000, 2.7 seconds of frames and a correction of
// -5, the result is 1000 + 2 - 5 = 997.
std::optional<long long> LeagueMenuPage::ClockNow() {
  TimeUtility* time = TimeUtility::Instance();
  if (!time || time->UtcTime.year <= 1) return std::nullopt;
  if (time->UtcTime != clockSeen_) {
    clockSeen_ = time->UtcTime;
    sinceClock_ = 0;
    clockOffset_ = 0;
  }
  return league::UnixSecondsOf(clockSeen_) + static_cast<long long>(sinceClock_) + clockOffset_;
}

void LeagueMenuPage::Update() {
  // Frame time adds up before the early returns, so the clock runs on even while there are no rows
  // to follow.
  sinceClock_ += engine::Time::DeltaTime();
  if (!friendsLeagues || rows_.empty()) return;
  const auto now = ClockNow();
  if (!now) return;
  for (auto& row : rows_)
    if (row && row->answered) FollowClock(*row, *now);
}

// Brings one row's timer, label and button in line with `now`. It runs on each frame and right
// after an availability answer, so its steps must bear repeating.
void LeagueMenuPage::FollowClock(LeagueRow& row, long long now) {
  auto timer = [&](const std::string& text) {
    if (!row.timerText) return;
    row.timerText->Owner().SetActive(!text.empty());
    row.timerText->SetText(text);
  };
  auto button = [&](bool shown, bool usable) {
    if (!row.actionButton) return;
    row.actionButton->Owner().SetActive(shown);
    row.actionButton->SetInteractable(usable);
  };
  // With a sign-up from 1000 to 2000, the row at 940 counts down 60 seconds beside an unusable
  // button, from 1000 to 1999 the button works if seats and account allow it, and from 2000 the
  // row reads as closed. A missing start or end leaves that side unbounded.
  if (row.clocked == LeagueRow::Clocked::SignUp) {
    // The sign-up opens at its start (counted down) and closes at its end.
    if (row.signUpTo && now >= *row.signUpTo) {
      if (row.actionLabel) row.actionLabel->SetText(Localize("League.Closed"));
      timer("");
      return button(true, false);
    }
    if (row.actionLabel) row.actionLabel->SetText(Localize(row.signUpKey));
    const bool waiting = row.signUpFrom && now < *row.signUpFrom;
    timer(waiting ? league::CountDown(static_cast<int>(*row.signUpFrom - now)) : "");
    return button(true, !waiting && row.signUpUsable);
  }
  if (row.clocked != LeagueRow::Clocked::Play) return;
  const league::PlayTimes& t = row.playTimes;
  // Two empty times mean no daily window; if either is set, both must be readable. The row's clock
  // is turned off before the message, or the message would open again on the next frame.
  if ((!t.open.empty() || !t.close.empty()) && (!league::MinutesOf(t.open) || !league::MinutesOf(t.close))) {
    row.clocked = LeagueRow::Clocked::None;
    button(false, false);
    return Inform(Localize("League.Error"), Localize("League.BackendConfiguration"));
  }
  const auto wait = league::SecondsUntilPlayable(t, now);
  if (!wait) {
    timer("");
    if (row.standingText) row.standingText->SetText(Localize("League.TableClosed"));
    return button(false, false);
  }
  if (*wait > 0) {
    // Clearing this during a wait makes its end ask the server anew, even if an earlier window was
    // confirmed. The cap below comes before the narrowing to int: a wait of 400000 seconds is
    // shown as 359999.
    row.playable = false;
    timer(league::CountDown(static_cast<int>(std::min<long long>(*wait, 359999))));
    return button(false, false);
  }
  timer("");
  // The wait is over (or there was none): the server's clock says whether the games are on.
  if (!row.playable) {
    button(false, false);
    return AskPlayable(row);
  }
  button(true, true);
}

// Asks whether the games are on once a countdown has run out. FollowClock calls this on every
// frame until the answer is in, and the asking flag keeps it to one request at a time. The answer
// either sets playable, so the next FollowClock shows Play, or corrects the clock and lets the
// countdown resume, or stops the row from following the clock, its button still hidden.
void LeagueMenuPage::AskPlayable(LeagueRow& row) {
  APIManager* api = APIManager::Instance();
  if (!api || row.asking) return;
  row.asking = true;
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  api->GetCheckPlayableTable(
      row.id,
      [self, target](const CheckPlayableResponse& answer) {
        if (!self || !target) return;
        target->asking = false;
        if (answer.data.status == "PLAYABLE") {
          target->playable = true;
          return;
        }
        // Not yet by the server's own clock (this one ran ahead of it between the time
        // service's answers): the countdown goes on from the server's time.
        if (const auto serverNow = WholeNumber(answer.data.currentTime))
          if (const auto wait = league::SecondsUntilPlayable(target->playTimes, *serverNow); wait && *wait > 0)
            if (const auto here = self->ClockNow()) {
              // `here` already contains the earlier correction, so the difference is added to it.
              // If this clock reads 1010, the server 1000 and the games open at 1005, the
              // correction moves by -10 and the row counts down 5 more seconds.
              self->clockOffset_ += *serverNow - *here;
              return;
            }
        // No remaining wait explains the refusal. Left on Play, the row would send the same
        // request and show the same message over and over.
        target->clocked = LeagueRow::Clocked::None;
        Inform(Localize("League.Error"), answer.message.empty() ? Localize("League.CannotPlayNow") : answer.message);
      },
      [self, target](const std::string&) {
        if (!self || !target) return;
        target->asking = false;
        target->clocked = LeagueRow::Clocked::None;
        Inform(Localize("League.Error"), Localize("League.TimeCheckFailed"));
      });
}

// A failed request for the friends leagues goes through Fill with an empty list, which takes down
// the loading overlay, clears the old rows and shows the empty text.
void LeagueMenuPage::RequestData() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<LeagueMenuPage> self(this);
  auto fill = [self](const std::vector<LeagueRecord>& cards) {
    if (self) self->Fill(cards);
  };
  if (friendsLeagues)
    api->GetOneOnOnCards<std::vector<LeagueRecord>>(fill, [self](const std::string&) { if (self) self->Fill({}); }, "pwfLeague", "");
  else
    api->GetLeagueCards<std::vector<LeagueRecord>>(fill, {});
}

// Replaces all rows. Availability or purchase answers may still be out for the destroyed ones,
// which is why their handlers test the row's Ref.
void LeagueMenuPage::Fill(const std::vector<LeagueRecord>& all) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  std::vector<LeagueRecord> cards;
  for (const LeagueRecord& c : all)
    if (!friendsLeagues || c.betType == "pwfLeague") cards.push_back(c);
  engine::Ref<LeagueMenuPage> self(this);
  for (auto& row : rows_)
    if (row) GetRuntime().Destroy(&row->Owner());
  rows_.clear();
  for (const LeagueRecord& card : cards) {
    engine::GameObject* o = _container ? engine::ui::InstantiateTemplate(rowTemplate, _container.Get(), GetRuntime()) : nullptr;
    LeagueRow* row = o ? o->GetComponent<LeagueRow>() : nullptr;
    if (!row) continue;
    o->SetName("League_" + card._id);
    row->id = card._id;
    row->name = card.gameName;
    row->status = card.status;
    // Ten characters keep the date of a YYYY-MM-DD stamp and drop its time; shorter text stays
    // whole. The clock works from the full stamps, which go into playTimes.
    row->startDate = card.startDate.substr(0, 10);
    row->endDate = card.endDate.substr(0, 10);
    row->goals = card.numberOfGoalsToWin > 0 ? card.numberOfGoalsToWin : 3;
    row->gamePlay = card.gamePlay;
    row->entryFee = card.entryFee;
    row->walletType = card.walletType;
    row->fee = card.entryFee > 0 ? card.gameCurrency + " " + std::to_string(card.entryFee) : Localize("Ui.FREE");
    row->signedUp = card.isBetAlreadyPurchased;
    row->verifiedOnly = card.verified;
    row->registered = card.TotalRegisteredPlayers;
    row->seats = card.MaxAllowedPlayer;
    row->signUpFrom = league::UnixSeconds(card.RegistrationStartDate);
    row->signUpTo = league::UnixSeconds(card.RegistrationEndDate);
    row->playTimes = {league::UnixSeconds(card.startDate), league::UnixSeconds(card.endDate), card.pwfStartPlayableTime,
                      card.pwfEndPlayableTime};
    if (row->timerText) row->timerText->Owner().SetActive(false);
    if (row->nameText) row->nameText->SetText(row->name);
    if (row->feeText) row->feeText->SetText(row->fee);
    if (row->dateText) row->dateText->SetText(friendsLeagues ? SignUpLine(card) : DateLine(*row));
    if (row->standingText) row->standingText->SetText(Localize("League.Checking"));
    if (row->actionButton) {
      // Hidden until Apply knows what a press should do. The listener reads the row when pressed,
      // so it follows the latest decision without being added again.
      row->actionButton->Owner().SetActive(false);
      engine::Ref<LeagueRow> target(row);
      row->actionButton->onClick.AddListener([self, target] {
        if (self && target) self->OnAction(*target);
      });
    }
    o->SetActive(true);
    rows_.push_back(engine::Ref<LeagueRow>(row));
    CheckAvailability(*row);
  }
  if (emptyText) emptyText->Owner().SetActive(rows_.empty());
}

void LeagueMenuPage::CheckAvailability(LeagueRow& row) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  auto apply = [self, target](const MatchInfo& info) {
    if (self && target) self->Apply(*target, info);
  };
  if (friendsLeagues) api->GetOneOnOneAvailabilityRequest<MatchInfo>(row.id, apply, {});
  else api->GetLeagueAvailabilityRequest<MatchInfo>(row.id, apply);
}

void LeagueMenuPage::Apply(LeagueRow& row, const MatchInfo& info) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  // Played so far: the round the server counts, less the one under way.
  const int played = info.round > 0 ? info.round - 1 : 0;
  // Only an active league has its counts weighed. A round of 3 goes in as 2 games played, and a
  // round of 0 stays 0.
  row.decision = row.status == "active" ? league::Decide(info.remaining, info.freeBets, played, info.maxAllowedMatch)
                                        : league::Decision::Unavailable;
  row.answered = true;
  std::string standing = FormatText(Localize("League.GamesPlayed"), {std::to_string(played), std::to_string(info.maxAllowedMatch)});
  std::string action;
  bool usable = true;
  if (friendsLeagues && !row.signedUp && row.status == "active") {
    // Not a member yet: the card offers the sign-up the seats and the account allow.
    const PlayerData* me = MainUser::GetPlayerData();
    // Without player data the verification status goes in as empty text. The returned key is kept
    // on the row, because SignUp chooses its step by it.
    const league::SignUp s = league::SignUpButton(row.verifiedOnly, me ? me->verificationId.status : std::string(), row.registered, row.seats);
    row.signUpKey = s.key;
    // Exhausted lets a press pass through OnAction, which sends a friends row without membership
    // to SignUp.
    row.decision = league::Decision::Exhausted;
    if (row.standingText)
      row.standingText->SetText(FormatText(Localize("League.SlotsTaken"), {std::to_string(row.registered), row.seats > 0 ? std::to_string(row.seats) : "-"}));
    if (row.actionLabel) row.actionLabel->SetText(Localize(s.key));
    if (row.actionButton) {
      row.actionButton->Owner().SetActive(true);
      row.actionButton->SetInteractable(s.usable);
    }
    row.signUpUsable = s.usable;
    row.clocked = LeagueRow::Clocked::SignUp;
    // Applied at once, so a sign-up outside its window doesn't look usable until the next frame.
    // Before the first time answer, seats and account alone decide.
    if (const auto now = ClockNow()) FollowClock(row, *now);
    return;
  }
  // A case that leaves `action` empty hides the button further down.
  switch (row.decision) {
    case league::Decision::Available: action = Localize("Ui.Play"); break;
    case league::Decision::Exhausted:
      action = Localize(friendsLeagues ? "League.SignUp" : row.entryFee > 0 ? "Ui.BuyTicket" : "Ui.Join");
      break;
    case league::Decision::EndMission: standing = Localize("League.ExhaustedAllGames"); break;
    case league::Decision::Unavailable: if (row.status != "active") standing = Localize("League.TableClosed"); break;
  }
  if (row.standingText) row.standingText->SetText(standing);
  if (row.actionLabel) row.actionLabel->SetText(action);
  if (row.actionButton) {
    row.actionButton->Owner().SetActive(!action.empty());
    row.actionButton->SetInteractable(usable);
  }
  // A member's Play waits for the league's season and daily window on the clock.
  row.clocked = friendsLeagues && row.decision == league::Decision::Available ? LeagueRow::Clocked::Play : LeagueRow::Clocked::None;
  row.playable = false;
  if (const auto now = ClockNow()) FollowClock(row, *now);
}

// Acts on the decision stored by Apply; EndMission and Unavailable do nothing. The membership test
// must come before the ticket question, since rows offering a sign-up carry Exhausted too.
void LeagueMenuPage::OnAction(LeagueRow& row) {
  if (!row.answered) return;
  if (friendsLeagues && row.decision == league::Decision::Available) return OpenLobby(row);
  if (row.decision == league::Decision::Available) return Play(row);
  if (row.decision != league::Decision::Exhausted) return;
  if (friendsLeagues && !row.signedUp) return SignUp(row);
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  ConfirmationWidget::ConfirmInfo info;
  info.title = Localize("League.GamesExhausted");
  info.content = Localize("League.BuyTicketAsk");
  info.onClickYes = [self, target] { if (self && target) self->Purchase(*target); };
  info.onClickNo = [] {};
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, info);
}

// Buys a ticket or, in the friends mode, the membership, with the same handlers for both. The
// friends request has its own answer type, so its success is passed on as a fixed true.
void LeagueMenuPage::Purchase(LeagueRow& row) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  if (row.actionButton) row.actionButton->SetInteractable(false);
  auto answered = [self, target](bool bought) {
    if (!self || !target) return;
    if (target->actionButton) target->actionButton->SetInteractable(true);
    // Only a purchase the server confirms counts: the availability is asked again either way.
    if (!bought) Inform(Localize("League.PurchaseFailed"), Localize("League.TicketNotBought"));
    else UserItem::UpdateItem(Callback::ItemType::Wallet, {}, {});
    if (bought) {
      // The availability answer doesn't set this, yet Apply reads it to choose between the sign-up
      // and the member's view. It must be true before the check at the end.
      target->signedUp = true;
      PushMessagingHandler::Subscribe("league-" + target->id);
    }
    // A new member hears when the league's games can be played (at once when the season is on).
    if (bought && self->friendsLeagues)
      PWFLeagueMobileNotification::RegisterNotification(
          PWFLeagueMobileNotification::SeasonOpens(target->id, target->name, target->startDate));
    self->CheckAvailability(*target);
  };
  // Holds a copy of friendsLeagues instead of the page, so the reason is shown even if the page or
  // row is gone by then.
  auto failed = [target, signUp = friendsLeagues](const std::string& reason) {
    if (target && target->actionButton) target->actionButton->SetInteractable(true);
    // A refused sign-up says the server's reason (closed, full, verified accounts only).
    if (signUp) Inform(Localize("League.SignUp"), reason);
    else Inform(Localize("League.PurchaseFailed"), FormatText(Localize("League.TopUpAsk"), {reason}));
  };
  if (friendsLeagues)
    api->PurchaseOneOnOne(row.id, std::to_string(row.entryFee), APIManager::PaymentType(row.walletType),
                          [answered](const Callback::OneOnOnePuchase&) { answered(true); }, failed);
  else
    api->PurchaseLeague(row.id, std::to_string(row.entryFee), APIManager::PaymentType(row.walletType), answered, failed);
}

// The key picks the step: League.VerifyAccount opens the verification page, League.SignUp asks for
// confirmation, and any other key does nothing. The purchase is sent only on a Yes.
void LeagueMenuPage::SignUp(LeagueRow& row) {
  if (row.signUpKey == "League.VerifyAccount") {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::VerificationPage, {});
    return;
  }
  if (row.signUpKey != "League.SignUp") return;
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  ConfirmationWidget::ConfirmInfo info;
  info.title = Localize("League.SignUp");
  info.content = FormatText(Localize("League.SignUpAsk"), {row.name, row.fee});
  info.onClickYes = [self, target] {
    if (self && target) self->Purchase(*target);
  };
  info.onClickNo = [] {};
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, info);
}

// Asks again at the press, because playable may date from earlier in the window, and Play can show
// before the time service has answered. A refusal leaves the row as it was, so the player can try
// again.
void LeagueMenuPage::OpenLobby(LeagueRow& row) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<LeagueMenuPage> self(this);
  engine::Ref<LeagueRow> target(&row);
  // The server's clock says whether the league's games are on now (its season, its daily window).
  api->GetCheckPlayableTable(
      row.id,
      [self, target](const CheckPlayableResponse& answer) {
        if (!self || !target) return;
        if (answer.data.status == "PLAYABLE") return self->Play(*target);
        Inform(Localize("League.Error"), answer.message.empty() ? Localize("League.CannotPlayNow") : answer.message);
      },
      [](const std::string&) { Inform(Localize("League.Error"), Localize("League.TimeCheckFailed")); });
}

// Stores the match data and rules first and switches scene or state last, so they are in place
// when the lobby or the matchmaking begins.
void LeagueMenuPage::Play(LeagueRow& row) {
  GameManager* gm = GameManager::Instance();
  // The league's own gameplay and goals; twenty seconds of match clock and ten extra
  // where it is played against the clock.
  const GameplayConfig rules = TableGameRules(row.id, row.gamePlay, row.goals, 20, 10);
  gm->ClearLastMatch();
  gm->recentMatch.gameData = GameData(row.id, row.fee, friendsLeagues ? MatchType::pwfLeague : MatchType::leagueGamePlay, rules, false, "0", 0, MatchInfo{},
                                      std::vector<::RequestData>{::RequestData{"mode", "normal"}});
  // A random search of the league's members: the room service names the room.
  gm->recentMatch.roomName.clear();
  GameManager::SelectedConfig(rules);
  // A play-with-friends league is played from its own lobby: its members, its history.
  if (friendsLeagues) {
    dflog::Info("league lobby: " + row.id);
    GameManager::LoadScene("League", true);
    return;
  }
  dflog::Info("league game: " + row.id);
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
}

void RegisterLeagueUi() {
  using engine::ui::Json;
  RegisterLeagueLobbyTypes();
  engine::ui::RegisterComponentType("LeagueMenuPage", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<LeagueMenuPage>(o, PageIdOf(p));
    page->friendsLeagues = engine::ui::Read<bool>(p, "friendsLeagues", false);
    // The current value is the default, so a layout without this entry keeps "LeagueRow".
    page->rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", page->rowTemplate);
    b.Bind(p, "_container", page->_container);
    b.Bind(p, "emptyText", page->emptyText);
  });
  // The object made from rowTemplate must carry this component, or Fill gives that league no row.
  // The page tests each bound text and button before using it, so a null one is passed over.
  engine::ui::RegisterComponentType("LeagueRow", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* row = o.AddComponent<LeagueRow>();
    b.Bind(p, "nameText", row->nameText);
    b.Bind(p, "feeText", row->feeText);
    b.Bind(p, "dateText", row->dateText);
    b.Bind(p, "standingText", row->standingText);
    b.Bind(p, "actionButton", row->actionButton);
    b.Bind(p, "actionLabel", row->actionLabel);
    b.Bind(p, "timerText", row->timerText);
  });
}
