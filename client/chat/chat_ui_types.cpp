/*
 * Ties the component names used in screen layouts to the C++ chat components. RegisterChatUi hands
 * the layout loader one function per name; when run, it adds the component to the given object,
 * binds the layout's named parts to its fields and reads plain options from the same JSON. The
 * registrations do not depend on each other, but a layout that names one of these types needs
 * RegisterChatUi to have run first.
 */
#include "client/chat/chat_ui_types.h"

#include "client/chat/chat_view_item.h"
#include "client/chat/emojies_asset_data_controller.h"
#include "client/chat/chat_widget.h"
#include "client/chat/room_chat_panel.h"
#include "client/chat/unread_badge.h"
#include "client/chat/vkr_mp_chat.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/chat/vkr_main_menu_chat.h"
#include "client/match/game_manager.h"
#include "client/phone_services/label_links.h"
#include "client/phone_services/open_profile_text.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::RegisterComponentType;

// Binds only the panel's parts. What room the panel talks in is not part of the layout, so the
// caller sets roomName itself, as the LeagueRoomChat registration does.
void BindRoomChatPanel(RoomChatPanel& c, const Json& p, LayoutBinder& b) {
  b.Bind(p, "open", c.open);
  b.Bind(p, "close", c.close);
  b.Bind(p, "send", c.send);
  b.Bind(p, "panel", c.panel);
  b.Bind(p, "log", c.log);
  b.Bind(p, "state", c.state);
  b.Bind(p, "input", c.input);
}

// The string keys here are a contract with the layouts: a renamed type or part must be renamed in
// the layout as well. The functions keep no state of their own, so one registration serves as many
// objects as the layouts create.
void RegisterChatUi() {
  // The league scene's room: the league's game id, once the scene has its match.
  RegisterComponentType("LeagueRoomChat", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<RoomChatPanel>();
    BindRoomChatPanel(*c, p, b);
    // A function and not a fixed string, because the game id may not be known when the layout is
    // loaded. An empty result stands for no room yet; LeagueRoom is called only with a real id.
    c->roomName = [] {
      const GameManager* gm = GameManager::Existing();
      // The two arms are an existing string and a temporary, so the expression yields a copy. The
      // reference keeps that copy alive to the end of the function, also when there is no
      // GameManager.
      const std::string& id = gm ? gm->recentMatch.gameData.gameID : std::string();
      return id.empty() ? std::string() : RtcChatRoom::LeagueRoom(id);
    };
  });
  RegisterComponentType("VKR_MainMenuChat", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<VKR_MainMenuChat>();
  });
  RegisterComponentType("ChatViewItem", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<ChatViewItem>();
    // ChatViewItem::RemapReferences lists these same three fields. A part added here that cloned
    // lines also write to has to be added there too.
    b.Bind(p, "_playerText", c->_playerText);
    b.Bind(p, "_contentText", c->_contentText);
    b.Bind(p, "_playerButton", c->_playerButton);
  });
  // A chat line's text: its mentions are profile links.
  RegisterComponentType("LabelLinks", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<LabelLinks>(); });
  RegisterComponentType("OpenProfileText", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<OpenProfileText>(); });
  RegisterComponentType("UnreadBadge", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<UnreadBadge>();
    // The default is the key under which ChatWidget sends its mention changes.
    c->countKey = p.value("countKey", std::string("Mention"));
    // Only the exact text "private" selects Private; a missing or misspelt value counts from All.
    c->source = p.value("source", std::string("all")) == "private" ? UnreadBadge::Source::Private : UnreadBadge::Source::All;
    b.Bind(p, "itemObject", c->itemObject);
    b.Bind(p, "label", c->label);
  });
  RegisterComponentType("VKR_MPChat", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<VKR_MPChat>();
    b.Bind(p, "panel", c->panel);
    b.Bind(p, "log", c->log);
    b.Bind(p, "state", c->state);
    b.Bind(p, "input", c->input);
    b.Bind(p, "send", c->send);
  });
  // "holders": the emoji keys of every theme; each theme has its own records of some.
  RegisterComponentType("EmojiesAssetDataController", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* c = o.AddComponent<Senvara::Projects::EmojiesAssetDataController>();
    // A key "smile" becomes the record {"Emoji_smile", "smile", ""}. Without "holders" the list is
    // empty and nothing is added; a key given twice is added twice.
    for (const std::string& key : p.value("holders", std::vector<std::string>{})) c->serialzeHolders.push_back({"Emoji_" + key, key, ""});
  });
  RegisterComponentType("ChatWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<ChatWidget>();
    // ChatWidget tests its buttons, panels and labels before it uses them, so one left unset turns
    // off its own function and not the whole window.
    b.Bind(p, "globalTab", c->globalTab);
    b.Bind(p, "privateTab", c->privateTab);
    b.Bind(p, "privateSend", c->privateSend);
    b.Bind(p, "tagButton", c->tagButton);
    b.Bind(p, "profileButton", c->profileButton);
    b.Bind(p, "messageButton", c->messageButton);
    b.Bind(p, "challengeButton", c->challengeButton);
    b.Bind(p, "blockButton", c->blockButton);
    b.Bind(p, "playerMenuClose", c->playerMenuClose);
    b.Bind(p, "globalPanel", c->globalPanel);
    b.Bind(p, "privatePanel", c->privatePanel);
    b.Bind(p, "partnerList", c->partnerList);
    b.Bind(p, "privateLines", c->privateLines);
    b.Bind(p, "privateTitle", c->privateTitle);
    b.Bind(p, "privateInput", c->privateInput);
    b.Bind(p, "chatInput", c->chatInput);
    b.Bind(p, "tagPanel", c->tagPanel);
    b.Bind(p, "tagList", c->tagList);
    b.Bind(p, "playerMenu", c->playerMenu);
    b.Bind(p, "playerMenuName", c->playerMenuName);
    b.Bind(p, "playerMenuInfo", c->playerMenuInfo);
    b.Bind(p, "chatStatus", c->chatStatus);
  });
  RegisterComponentType("VKR_MainChatInput", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<VKR_MainChatInput>();
    b.Bind(p, "GlobalChatContent", c->GlobalChatContent);
    b.Bind(p, "PrivateChatContent", c->PrivateChatContent);
    b.Bind(p, "GameChatContent", c->GameChatContent);
    b.Bind(p, "m_InputField", c->m_InputField);
    b.Bind(p, "m_sendButton", c->m_sendButton);
    b.Bind(p, "challengeField", c->challengeField);
    b.Bind(p, "challengeButton", c->challengeButton);
    b.Bind(p, "closeButton", c->closeButton);
    b.Bind(p, "offerButton", c->offerButton);
  });
}
