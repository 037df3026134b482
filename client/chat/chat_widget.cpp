/*
 * Runs the chat window: the global and private tabs, the list of conversation partners, the player
 * menu and the panel for tagging online players. OnEnable connects the buttons and installs the
 * callbacks through which chat lines, mention links and PrivateConversations reach the window;
 * OnDisable takes them away again. Conversations and unread counts live in PrivateConversations,
 * and the window redraws its lists from there instead of keeping copies. Two names steer it:
 * selectedUser is the partner of the open conversation, selectedUserName the player the menu was
 * opened for.
 */
#include "client/chat/chat_widget.h"

#include <algorithm>

#include "client/chat/chat_block_list.h"
#include "client/chat/chat_instance.h"
#include "client/chat/chat_view_item.h"
#include "client/chat/private_conversations.h"
#include "client/chat/vkr_main_chat.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/phone_services/open_profile_text.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/vkr_global_event.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rich_text.h"

namespace {

engine::Ref<ChatWidget> gWidget;

void SetLabel(engine::GameObject* button, const std::string& text) {
  if (!button) return;
  if (auto* t = button->GetComponentInChildren<engine::ui::Text>(true)) t->SetText(text);
}

// The private tab's title: the partner's name escaped, so it stays text.
std::string WithPlayer(const std::string& partner) {
  std::string title = Localize("Ui.ChatWithPlayer");
  if (const size_t at = title.find("#1"); at != std::string::npos) title.replace(at, 2, engine::ui::EscapeRichText(partner));
  return title;
}

}  // namespace

ChatWidget* ChatWidget::Existing() { return gWidget.Get(); }

std::string ChatWidget::LocalId() const { return PlayerSettings::LocalPlayerID(); }

void ChatWidget::Awake() { gWidget = this; }

void ChatWidget::OnDestroy() {
  // Another widget may have taken the slot in its own Awake or OnEnable, so it is emptied only if
  // it still points here.
  if (gWidget.Get() == this) gWidget = nullptr;
  if (ChatViewItem::onPlayerClicked) ChatViewItem::onPlayerClicked = nullptr;
  OpenProfileText::SetPlayerMenu(nullptr);
  PrivateConversations::Get().onChanged = nullptr;
}

void ChatWidget::OnEnable() {
  gWidget = this;
  // The callbacks hold this reference and test it before use, so one that outlives the widget does
  // nothing.
  engine::Ref<ChatWidget> self(this);
  // Connects a button if the layout has one and notes the listener's id, which OnDisable needs to
  // remove it.
  const auto on = [&](engine::Ref<engine::ui::Button>& b, auto f) {
    if (b) listeners_.push_back({b, b->onClick.AddListener([self, f] { if (self) f(*self.Get()); })});
  };
  on(globalTab, [](ChatWidget& w) { w.ShowGlobal(); });
  on(privateTab, [](ChatWidget& w) { w.PrivateChat(w.selectedUser); });
  on(privateSend, [](ChatWidget& w) { w.SendPrivate(); });
  on(tagButton, [](ChatWidget& w) { w.ShowPlayers(); });
  on(playerMenuClose, [](ChatWidget& w) { w.HidePlayerMenu(); });
  // Looks the player up among those online in the global channel at the moment of the press; the
  // answer is not refreshed while the menu stays open.
  on(profileButton, [](ChatWidget& w) {
    const std::vector<std::string> online = ChatInstance::Existing() ? ChatInstance::Existing()->GetOnlinePlayers(VKR_MainChat::k_GlobalChannel)
                                                                     : std::vector<std::string>{};
    const bool isOnline = std::find(online.begin(), online.end(), w.selectedUserName) != online.end();
    if (w.playerMenuInfo) w.playerMenuInfo->SetText(Localize(isOnline ? "Ui.ChatPlayerOnline" : "Ui.ChatPlayerNotOnline"));
  });
  on(messageButton, [](ChatWidget& w) {
    const std::string name = w.selectedUserName;
    w.HidePlayerMenu();
    w.PrivateChat(name);
  });
  on(challengeButton, [](ChatWidget& w) {
    const std::string name = w.selectedUserName;
    w.HidePlayerMenu();
    VKR_MainChatInput::ChallengePlayer(name);
  });
  on(blockButton, [](ChatWidget& w) {
    // The button is a toggle: it stores the opposite of the current state and then shows the next
    // action, so after a block it reads "Ui.Unblock".
    const bool blocked = !chat_block::IsBlocked(w.LocalId(), w.selectedUserName);
    chat_block::SetBlocked(w.LocalId(), w.selectedUserName, blocked);
    SetLabel(w.blockButton ? &w.blockButton->Owner() : nullptr, Localize(blocked ? "Ui.Unblock" : "Ui.Block"));
    if (w.playerMenuInfo) w.playerMenuInfo->SetText(Localize(blocked ? "Ui.ChatPlayerBlocked" : "Ui.ChatPlayerNotBlocked"));
  });
  if (privateInput) submitListener_ = privateInput->onSubmit.AddListener([self](const std::string&) { if (self) self->SendPrivate(); });
  ChatViewItem::onPlayerClicked = [self](const std::string& name) {
    if (self) self->ShowPlayerMenu(name);
  };
  // A mention in a line is a profile link: it opens the same menu.
  OpenProfileText::SetPlayerMenu([self](const std::string& name) {
    if (self) self->ShowPlayerMenu(name);
  });
  PrivateConversations::Get().onChanged = [self](const std::string& partner) {
    // The partner list is redrawn on every change, since its unread counts and order may differ;
    // the lines only when the open conversation is the one that changed.
    if (!self) return;
    self->RefreshPartners();
    if (partner == self->selectedUser) self->RefreshLines();
  };
  // Each time the window is enabled it starts from the same state: no menu, no tag panel and the
  // global tab, which also marks waiting mentions as seen.
  HidePlayerMenu();
  if (tagPanel) tagPanel->SetActive(false);
  ShowGlobal();
}

void ChatWidget::Update() {
  if (!chatStatus) return;
  ChatInstance* chat = ChatInstance::Existing();
  chat::ChatClient* client = chat ? chat->Client() : nullptr;
  // A connection alone is not enough: until the global channel is subscribed the status still
  // reads as connecting.
  const bool online = client && client->CanChat() && client->TryGetChannel(VKR_MainChat::k_GlobalChannel);
  const std::string shown = Localize(online ? "Ui.ChatOnline" : "Ui.ChatConnecting");
  // This runs every frame, so the label is written only when its text differs.
  if (chatStatus->GetText() != shown) chatStatus->SetText(shown);
}

void ChatWidget::OnDisable() {
  // OnEnable adds the listeners anew each time. If they stayed, one press after a second enable
  // would act twice.
  for (auto& [b, id] : listeners_)
    if (b) b->onClick.RemoveListener(id);
  listeners_.clear();
  if (privateInput) privateInput->onSubmit.RemoveListener(submitListener_);
  ChatViewItem::onPlayerClicked = nullptr;
  OpenProfileText::SetPlayerMenu(nullptr);
  PrivateConversations::Get().onChanged = nullptr;
}

void ChatWidget::ShowGlobal() {
  if (privatePanel) privatePanel->SetActive(false);
  if (globalPanel) globalPanel->SetActive(true);
  // The global lines are in view: the mentions in them are seen.
  if (const int seen = PrivateConversations::Get().mentions; seen > 0) {
    // The event carries a change, not a total: with 3 mentions waiting the count becomes 0 and -3
    // is sent. The count is cleared first, so a listener that reads it sees 0.
    PrivateConversations::Get().mentions = 0;
    VKR_GlobalEvent<int>::Send("Mention", -seen);
  }
}

void ChatWidget::PrivateChat(const std::string& userID) {
  if (tagPanel) tagPanel->SetActive(false);
  if (globalPanel) globalPanel->SetActive(false);
  if (privatePanel) privatePanel->SetActive(true);
  // Added before the list is read, so a player picked from the menu has a row even if nothing was
  // written yet.
  if (!userID.empty()) PrivateConversations::Get().AddPartner(LocalId(), userID);
  const std::vector<std::string> partners = PrivateConversations::Get().Partners(LocalId());
  // Without a choice the newest conversation opens; with none stored, none does.
  Select(!userID.empty() ? userID : partners.empty() ? std::string() : partners.front());
}

void ChatWidget::Select(const std::string& partner) {
  selectedUser = partner;
  // Private lines count under both keys, so reading 2 of them sends -2 to each. This comes before
  // RefreshPartners, which reads the unread counts for its rows.
  if (const int read = PrivateConversations::Get().TakeUnread(partner); read > 0) {
    VKR_GlobalEvent<int>::Send("pm_tab", -read);
    VKR_GlobalEvent<int>::Send("Mention", -read);
  }
  if (privateTitle)
    privateTitle->SetText(partner.empty() ? Localize("Ui.ChatNoConversation") : WithPlayer(partner));
  RefreshPartners();
  RefreshLines();
}

void ChatWidget::ClearChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (engine::GameObject* child : parent->Children()) GetRuntime().Destroy(child);
}

// Rebuilds the whole list from the stored partners, so it can be called after any change without
// tracking which row is affected.
void ChatWidget::RefreshPartners() {
  if (!partnerList) return;
  ClearChildren(partnerList.Get());
  engine::Ref<ChatWidget> self(this);
  for (const std::string& partner : PrivateConversations::Get().Partners(LocalId())) {
    engine::GameObject* row = engine::ui::InstantiateTemplate(partnerTemplate, partnerList.Get(), GetRuntime());
    if (!row) return;
    row->SetName("Partner_" + partner);
    const int unread = PrivateConversations::Get().Unread(partner);
    const std::string shown = engine::ui::EscapeRichText(partner);
    // An unread count goes before the selection mark: "Ann (2)" with two unread lines, "> Ann"
    // when selected with none. The name is escaped before these are added.
    SetLabel(row, unread > 0 ? shown + " (" + std::to_string(unread) + ")" : partner == selectedUser ? "> " + shown : shown);
    if (auto* b = row->GetComponent<engine::ui::Button>())
      b->onClick.AddListener([self, partner] { if (self) self->Select(partner); });
  }
}

void ChatWidget::RefreshLines() {
  if (!privateLines) return;
  ClearChildren(privateLines.Get());
  const auto& lines = PrivateConversations::Get().Lines(selectedUser);
  // Shows only the newest lines. The sizes are unsigned, so they are compared first: a short
  // conversation would otherwise wrap to a huge start index. With a limit of 50, for example, 53
  // lines would start at index 3.
  const size_t from = lines.size() > VKR_MainChatInput::kLinesPerWindow ? lines.size() - VKR_MainChatInput::kLinesPerWindow : 0;
  for (size_t i = from; i < lines.size(); ++i) {
    engine::GameObject* object = engine::ui::InstantiateTemplate(lineTemplate, privateLines.Get(), GetRuntime());
    // Init is used and not Show, so the text is escaped as a whole and a mention in a private line
    // stays plain text.
    if (auto* item = object ? object->GetComponent<ChatViewItem>() : nullptr)
      item->Init(lines[i].sender, engine::ui::EscapeRichText(lines[i].text), 26, engine::ui::TextAlign::TopLeft);
  }
}

void ChatWidget::SendPrivate() {
  if (!privateInput) return;
  const std::string text = privateInput->GetText();
  if (text.empty() || selectedUser.empty()) return;
  ChatInstance* chat = ChatInstance::Existing();
  if (chat && chat->chatHandler) chat->chatHandler->SendPrivate(selectedUser, ChatType::PM, text);
  privateInput->SetTextWithoutNotify("");
}

void ChatWidget::ShowPlayerMenu(const std::string& userID) {
  // The local player gets no menu, so nobody can block, challenge or write to themselves from it.
  if (userID.empty() || userID == LocalId() || !playerMenu) return;
  selectedUserName = userID;
  if (playerMenuName) playerMenuName->SetText(engine::ui::EscapeRichText(userID));
  // Clears what the menu last said about another player.
  if (playerMenuInfo) playerMenuInfo->SetText("");
  SetLabel(blockButton ? &blockButton->Owner() : nullptr, Localize(chat_block::IsBlocked(LocalId(), userID) ? "Ui.Unblock" : "Ui.Block"));
  playerMenu->SetActive(true);
}

void ChatWidget::HidePlayerMenu() {
  if (playerMenu) playerMenu->SetActive(false);
}

void ChatWidget::ShowPlayers() {
  if (!tagPanel) return;
  const std::vector<std::string> names =
      ChatInstance::Existing() ? ChatInstance::Existing()->GetOnlinePlayers(VKR_MainChat::k_GlobalChannel) : std::vector<std::string>{};
  // With nobody to tag, the panel is closed, even if it was open from an earlier press.
  if (names.empty()) {
    tagPanel->SetActive(false);
    return;
  }
  tagPanel->SetActive(true);
  ClearChildren(tagList.Get());
  engine::Ref<ChatWidget> self(this);
  for (const std::string& name : names) {
    engine::GameObject* row = engine::ui::InstantiateTemplate(tagTemplate, tagList.Get(), GetRuntime());
    if (!row) return;
    row->SetName("Tag_" + name);
    SetLabel(row, engine::ui::EscapeRichText(name));
    if (auto* b = row->GetComponent<engine::ui::Button>())
      b->onClick.AddListener([self, name] { if (self) self->UpdateInput(name); });
  }
}

void ChatWidget::UpdateInput(const std::string& name) {
  if (tagPanel) tagPanel->SetActive(false);
  if (!chatInput) return;
  std::string text = chatInput->GetText();
  // An "@" already typed is dropped before the tag is added: "hi @" with the name Ann gives "hi
  // @Ann " and not "hi @@Ann ". The closing space separates the name from what is typed next.
  if (!text.empty() && text.back() == '@') text.pop_back();
  chatInput->SetTextWithoutNotify(text + "@" + name + " ");
  chatInput->ActivateInputField();
  // Puts the caret after the inserted name, so the player can go on typing.
  chatInput->MoveTextEnd();
}
