#pragma once
// The texts of localisation keys in the current language, read from
// content/localization/<language>.json ({"key": "text", ...}); English when no
// language is chosen. A key without a text reads as the key itself.

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

// Kept in a namespace of its own: the language manager of client/services/platform
// has the same name, and two classes of one name in one program break each other.
namespace menu_texts {

class LumoraLanguageManager {
 public:
  static LumoraLanguageManager* Instance();

  std::string GetTextValue(std::string_view key) const;
  // Reads the texts of `language` ("en", ...); false (with an error line) when missing or bad.
  bool SetLanguage(std::string_view language);
  const std::string& Language() const { return language_; }
  engine::Event<> OnLanguageChanged;

  // GetTextValue of the instance.
  static std::string Text(std::string_view key) { return Instance()->GetTextValue(key); }

 private:
  std::string language_;
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace menu_texts

using menu_texts::LumoraLanguageManager;
