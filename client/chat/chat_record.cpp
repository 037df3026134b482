/*
 * Turns the JSON text of a private chat message into a ChatData and builds that text from a type
 * and content.
 */
#include "client/chat/chat_record.h"
#include "client/services/localized_text.h"

ChatData ChatData::Parse(std::string_view text) {
  ChatData d;
  const auto node = JSONNode::Parse(text);
  if (!node || !node->IsObject()) {
    d.content = Localize(kUnknownFormat);
    return d;
  }
  const JSONNode type = (*node)["type"];
  if (!type.IsNumber() && !type.IsString()) return d;
  const std::string digits = type.Value();
  // The length test comes before std::stoi, so at most three digits reach it and it cannot
  // overflow. "255" is taken, "256" is turned away below, and "-1" fails here on its minus sign.
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return d;
  const int n = std::stoi(digits);
  if (n > 255) return d;
  d.type = static_cast<uint8_t>(n);
  const JSONNode content = (*node)["content"];
  // A record with only a type gets an empty content, which keeps it apart from an unreadable type,
  // where content stays unset.
  d.content = content.IsNull() ? std::string() : content.Value();
  return d;
}

std::string ChatData::CreateMessage(ChatType type, const std::string& message) {
  JSONNode o = JSONNode::MakeObject();
  o.Set("type", JSONNode(static_cast<std::int64_t>(type)));
  o.Set("content", JSONNode(message));
  return o.ToString();
}

std::string ChatData::CreateJSON(ChatType type) {
  JSONNode o = JSONNode::MakeObject();
  o.Set("type", JSONNode(static_cast<std::int64_t>(type)));
  return o.ToString();
}
