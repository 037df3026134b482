/*
 * Cuts a tagged text into blocks with a regular expression and fills one copied template for each
 * block whose tag has a holder. Blocks does the cutting without touching the scene, and
 * CreateContent instantiates the copies under the container. The localised viewer empties the
 * container and runs CreateContent again at each language change, until OnDestroy removes its
 * listener.
 */
#include "client/phone_services/text_content_viewer.h"

#include <algorithm>
#include <regex>

#include "client/phone_services/lumora_language_manager.h"
#include "client/phone_services/text_content_item.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here; otherwise substr would get npos as its start and throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TextContentViewer::Blocks(const std::string& source) const {
  // Split at every tag, keeping the tags; the text before the first tag is dropped.
  std::vector<std::string> parts;
  const std::regex tag(pattern);
  size_t last = 0;
  bool first = true;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), tag); it != std::sregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position());
    // Closes the text of the tag before, so parts alternates between tag and text: "Preface RULES:
    // Play fair NOTE: no hands" gives "RULES:", "Play fair", "NOTE:", "no hands".
    if (!first) parts.push_back(Trim(source.substr(last, at - last)));
    first = false;
    parts.push_back(Trim(it->str()));
    last = at + static_cast<size_t>(it->length());
  }
  // No later tag closes the last text, so the rest of the source is added here even when empty.
  // "INTRO:" alone thus still makes a pair.
  if (!first) parts.push_back(Trim(source.substr(last)));

  std::vector<std::pair<std::string, std::string>> blocks;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string key = parts[i];
    while (!key.empty() && key.back() == ':') key.pop_back();
    blocks.emplace_back(std::move(key), parts[i + 1]);
  }
  return blocks;
}

// Adds to what the container already holds; clearing it is left to Build. The first holder with a
// matching tag is used, and a block without one is skipped.
void TextContentViewer::CreateContent(const std::string& source) {
  dflog::Info("create content source: " + source);
  const auto blocks = Blocks(source);
  dflog::Info("Jumlah: " + std::to_string(blocks.size()));
  for (const auto& block : blocks) {
    const std::string& key = block.first;
    const std::string& value = block.second;
    dflog::Info("key: " + key + " | Value: " + value);
    const auto holder = std::find_if(holders.begin(), holders.end(), [&key](const Holder& h) { return h.group == key; });
    if (holder == holders.end() || !holder->holder) continue;
    engine::GameObject* copy = GetRuntime().Instantiate(*holder->holder.Get(), _container.Get());
    if (auto* item = copy->GetComponent<TextContentItem>()) {
      item->UpdateText(value, true);
    } else {
      dflog::Warning("TextContentViewer: the template for " + key + " has no text item");
    }
  }
}

void LocalizationContentViewer::Start() {
  Build();
  if (LumoraLanguageManager* language = LumoraLanguageManager::Instance()) {
    engine::Ref<LocalizationContentViewer> self(this);
    languageListener_ = language->OnChangeLanguageIndex.AddListener([self](int) {
      if (self) self->Build();
    });
  }
  // Comes after the first build, so an override of OnStart finds the blocks in place.
  OnStart();
}

void LocalizationContentViewer::OnDestroy() {
  if (LumoraLanguageManager* language = LumoraLanguageManager::Instance(); language && languageListener_)
    language->OnChangeLanguageIndex.RemoveListener(languageListener_);
  languageListener_ = 0;
}

void LocalizationContentViewer::Build() {
  // The blocks of the language before go first: only the container's copies are ours.
  if (engine::GameObject* container = _container.Get())
    for (engine::GameObject* block : container->Children()) {
      // Hides the old block at once, whatever the moment at which Destroy takes it away.
      block->SetActive(false);
      GetRuntime().Destroy(block);
    }
  CreateContent(Localize(localizationKey));
}
