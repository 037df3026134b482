#pragma once
// The player's private conversations: the partners (kept on the phone under "pm"
// for this player, newest first, each once), and for this start each partner's
// newest lines and how many of them are unread. Received texts are filed under
// their author, the player the chat service verified.

#include <functional>
#include <map>
#include <string>
#include <vector>

class PrivateConversations {
 public:
  static constexpr const char* kKey = "pm";
  static constexpr size_t kLinesKept = 50;
  static constexpr size_t kPartnersKept = 50;

  struct Line {
    std::string sender, text;
  };

  static PrivateConversations& Get();

  // The stored list of the local player `localId`, newest first.
  std::vector<std::string> Partners(const std::string& localId) const;
  // Puts `partner` first (once) and stores the list.
  void AddPartner(const std::string& localId, const std::string& partner);
  // A line in the conversation with `partner`; `unread` counts it until the conversation is read.
  void Add(const std::string& localId, const std::string& partner, const std::string& sender, const std::string& text, bool unread);
  const std::vector<Line>& Lines(const std::string& partner) const;
  int Unread(const std::string& partner) const;
  // Reads the conversation: its unread count, which is then zero.
  int TakeUnread(const std::string& partner);
  // Mentions of the local player not yet seen in the chat window.
  int mentions = 0;
  // Forgets the lines of this start (log-out).
  void Clear();

  // Told of every change with the partner it touched.
  std::function<void(const std::string& partner)> onChanged;

 private:
  static std::string StoreKey(const std::string& localId);
  std::map<std::string, std::vector<Line>> lines_;
  std::map<std::string, int> unread_;
};
