// Any text a peer sends as a chat record reads as a record or as "Unknown Message Format",
// its content reads as each play-request record or as none, and its mention links
// never carry a tag of the peer's: nothing crashes, a record read is written back the same.
#include <cstdlib>
#include <string>

#include "client/chat/chat_record.h"
#include "client/chat/vkr_main_chat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ChatData d = ChatData::Parse(text);
  if (d.type != 0 && !d.content) std::abort();
  (void)d.GetContent<ChallengeContent>();
  (void)d.GetContent<AcceptMatch>();
  (void)d.GetContent<CheckMatch>();
  if (d.type != 0) {
    const ChatData again = ChatData::Parse(ChatData::CreateMessage(d.Type(), *d.content));
    if (again.type != d.type || again.content != d.content) std::abort();
  }
  (void)VKR_MainChat::Mentions(text, "me");
  const std::string shown = VKR_MainChat::UpdatePlayerTag(text);
  // Every "<" left unescaped opens one of the link's own tags.
  for (size_t at = shown.find('<'); at != std::string::npos; at = shown.find('<', at + 1)) {
    const std::string_view rest = std::string_view(shown).substr(at);
    if (rest.starts_with("<\xE2\x80\x8B")) continue;
    if (!(rest.starts_with("<color=#FF7E13>") || rest.starts_with("<u>") || rest.starts_with("<link=\"") ||
          rest.starts_with("</link>") || rest.starts_with("</u>") || rest.starts_with("</color>")))
      std::abort();
  }
  return 0;
}
