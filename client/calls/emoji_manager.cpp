/*
 * Runs the emoji row of an online match and the emojis that pop up on each side of the call. Start
 * hides the templates, takes the names of the two sides and loads the theme's emojis, and
 * SetEmojis then builds the buttons. A press goes through SendEmoji, which sends the key over the
 * call and shows the emoji locally. ShowEmoji picks the side by sender name, so names and emojis
 * must both be set before anything can appear.
 */
#include "client/calls/emoji_manager.h"

#include "client/assets/asset_holder_core.h"
#include "client/calls/main_chat_app.h"
#include "client/chat/chat_record.h"
#include "client/chat/emojies_asset_data_controller.h"
#include "client/match/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"

// Empty when there is no game manager or no local player; ShowEmoji then shows nothing.
std::string EmojiManager::LocalName() const {
  const GameManager* gm = GameManager::Existing();
  const PlayerMatchData* me = gm ? gm->recentMatch.LocalPlayer() : nullptr;
  return me ? me->userName : std::string();
}

void EmojiManager::Start() {
  if (_buttonTemplate) _buttonTemplate->Owner().SetActive(false);
  if (_shownTemplate) _shownTemplate->SetActive(false);
  const GameManager* gm = GameManager::Existing();
  // Read once here: a change to the match's spectating flag after this does not reach the row.
  spectating_ = gm && gm->recentMatch.isSpectating;
  // A spectator's emojis would reach no side: he has no row.
  if (_container) _container->SetActive(!spectating_);
  if (gm && gm->recentMatch.GetPlayerMatchData().size() >= 2)
    SetPlayerName(gm->recentMatch.GetPlayerMatchData()[0].userName, gm->recentMatch.GetPlayerMatchData()[1].userName);
  // The row is the theme's: the records of its emoji keys, loaded for the current label.
  engine::Ref<EmojiManager> self(this);
  // Loading may finish after this component is gone, so the callback checks self first. It holds
  // the request as a bare pointer, so that the callback does not own the request it is attached
  // to.
  auto request = Senvara::Asset::AssetHolderManager::LoadAssetsReturnValue<std::string, engine::assets::TextAsset>(
      Senvara::Projects::AssetHolderIdentifier::EmojiesData, Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel);
  request->OnCompleted([self, request = request.get()] {
    if (!self) return;
    if (!request->Result()) {
      dflog::Warning("emojis: none for this theme");
      return;
    }
    dflog::Info("emojis: " + std::to_string(request->Result()->size()) + " records for " +
                Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel);
    self->SetEmojis(Senvara::Projects::EmojiesAssetDataController::Texts(*request->Result()));
  });
}

void EmojiManager::OnDestroy() { buttons.clear(); }

void EmojiManager::Update() {
  // Unscaled time keeps the pause between emojis the same length whatever the game's time scale.
  sinceSent_ += engine::Time::UnscaledDeltaTime();
  const MainChatApp* app = MainChatApp::Instance;
  // The pause is not part of this test, so a button stays pressable during it and SendEmoji turns
  // the press down.
  const bool usable = app && app->InConference() && !spectating_;
  for (auto& b : buttons)
    if (b) b->SetInteractable(usable);
}

// An empty text doubles as the answer for an unknown key, and callers treat it so.
std::string EmojiManager::EmojiText(const std::string& key) const {
  const auto it = emojis_.find(key);
  return it == emojis_.end() ? std::string() : it->second;
}

void EmojiManager::SetEmojis(std::map<std::string, std::string> texts) {
  emojis_ = std::move(texts);
  // The old copies go first, so a second call replaces the row instead of adding to it.
  for (auto& b : buttons)
    if (b) GetRuntime().DestroyImmediate(&b->Owner());
  buttons.clear();
  if (!_buttonTemplate) return;
  engine::Ref<EmojiManager> self(this);
  const engine::GameObject& model = _buttonTemplate->Owner();
  for (const auto& [key, text] : emojis_) {
    // The map is sorted by key, so the first five keys win. With keys a to g, a to e get buttons
    // and f is named in the warning. All seven stay in emojis_, so g can still be shown when the
    // other player sends it.
    if (buttons.size() == kMaxButtons) {
      dflog::Warning("emojis: the theme has more than the row holds; " + key + " and after are left out");
      break;
    }
    engine::GameObject* copy = GetRuntime().Instantiate(model, model.Parent());
    copy->SetName("Emoji_" + key);
    if (auto* label = copy->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(engine::ui::EscapeRichText(text));
    copy->SetActive(true);
    auto* button = copy->GetComponent<engine::ui::Button>();
    if (!button) continue;
    // The key is copied into the listener, since the map it comes from is replaced by the next
    // SetEmojis.
    button->onClick.AddListener([self, id = key] { if (self) self->SendEmoji(id); });
    buttons.emplace_back(button);
  }
}

void EmojiManager::SetPlayerName(const std::string& player1, const std::string& player2) {
  player1_ = player1;
  player2_ = player2;
}

bool EmojiManager::SendEmoji(const std::string& key) {
  if (spectating_ || EmojiText(key).empty() || sinceSent_ < kPause) return false;
  // The key travels, not the text: the receiving phone looks it up in its own theme.
  if (!MainChatApp::Instance || !MainChatApp::Instance->SendChat(ChatData::CreateMessage(ChatType::Emoji, key))) {
    dflog::Info("emoji not sent: not in the call");
    return false;
  }
  // Only a sent emoji starts the pause; after a failed try the player can press again at once.
  sinceSent_ = 0;
  ShowEmoji(LocalName(), key);
  return true;
}

void EmojiManager::ShowEmoji(const std::string& sender, const std::string& key) {
  const std::string shown = EmojiText(key);
  if (shown.empty() || sender.empty() || !_shownTemplate) return;
  engine::GameObject* side = sender == player1_ ? _player1EmojiContainer.Get() : sender == player2_ ? _player2EmojiContainer.Get() : nullptr;
  if (!side) return;
  std::vector<engine::GameObject*> now;
  for (engine::GameObject* c : side->Children())
    if (!c->IsDestroyed()) now.push_back(c);
  // Makes room for one more. With three showing, 0 + 3 <= 3 removes the first and 1 + 3 <= 3
  // fails, so two stay and the new one is third.
  for (size_t i = 0; i + kMaxShown <= now.size(); ++i) GetRuntime().DestroyImmediate(now[i]);
  engine::GameObject* copy = GetRuntime().Instantiate(*_shownTemplate, side);
  copy->SetName("EmojiShown_" + key);
  if (auto* text = copy->GetComponentInChildren<engine::ui::Text>(true)) text->SetText(engine::ui::EscapeRichText(shown));
  copy->SetActive(true);
  GetRuntime().Destroy(copy, kShownSeconds);
}

// Any number other than 1 means side 2.
std::vector<std::string> EmojiManager::Shown(int player) const {
  std::vector<std::string> out;
  const engine::GameObject* side = (player == 1 ? _player1EmojiContainer : _player2EmojiContainer).Get();
  if (!side) return out;
  for (engine::GameObject* c : side->Children())
    if (auto* text = c->GetComponentInChildren<engine::ui::Text>(true); text && !c->IsDestroyed()) out.push_back(text->ShownText());
  return out;
}
