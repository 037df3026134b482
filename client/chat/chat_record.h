#pragma once
// The chat record every private message carries: {"type":n[,"content":text]}.
// Structured content (a play request) is its own JSON written into the text.
// Records come from other players: reading never trusts their shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/api/record_io.h"
#include "client/widgets/chat_component.h"

struct ChatData {
  static constexpr std::string_view kUnknownFormat = "Chat.UnknownFormat";

  uint8_t type = 0;
  std::optional<std::string> content;  // none when the type could not be read

  // A text that is no JSON object reads as type 0 with "Unknown Message Format";
  // a "type" that is no 0..255 number (as a number or as text) leaves both unset.
  static ChatData Parse(std::string_view text);
  ChatType Type() const { return static_cast<ChatType>(type); }
  std::string GetMessage() const { return content.value_or(""); }
  // The content read as a record; nothing when it is none.
  template <class T>
  std::optional<T> GetContent() const {
    if (!content) return std::nullopt;
    const auto node = JSONNode::Parse(*content);
    if (!node || !node->IsObject()) return std::nullopt;
    try {
      return ReadRecord<T>(*node);
    } catch (const RecordError&) {
      return std::nullopt;
    }
  }

  static std::string CreateMessage(ChatType type, const std::string& message);
  // Only the type: a mention.
  static std::string CreateJSON(ChatType type);
  template <class T>
  static std::string CreateJSON(ChatType type, const T& record) {
    return CreateMessage(type, WriteRecord(record).ToString());
  }
};
