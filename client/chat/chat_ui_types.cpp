#include "client/chat/chat_ui_types.h"

#include "client/chat/chat_view_item.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/chat/vkr_main_menu_chat.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::RegisterComponentType;

void RegisterChatUi() {
  RegisterComponentType("VKR_MainMenuChat", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<VKR_MainMenuChat>();
  });
  RegisterComponentType("ChatViewItem", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<ChatViewItem>();
    b.Bind(p, "_playerText", c->_playerText);
    b.Bind(p, "_contentText", c->_contentText);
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
  });
}
