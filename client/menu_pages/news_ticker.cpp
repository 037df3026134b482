/*
 * Awake adds a NewsFeed to its own object, hands it the text and the ways to fade and translate
 * it, then restarts it on each language change until OnDestroy drops the listener.
 */
#include "client/menu_pages/news_ticker.h"

#include "client/phone_services/lumora_language_manager.h"
#include "client/services/localized_text.h"

void NewsTicker::Awake() {
  NewsFeed* feed = Owner().AddComponent<NewsFeed>();
  feed_ = feed;
  feed->_newsText = _newsText.Get();
  engine::Ref<engine::ui::Text> text = _newsText;
  feed->setOpacity = [text](float value) {
    if (text) text->color.a = value;
  };
  feed->localize = [](const std::string& key) { return Localize(key); };
  if (LumoraLanguageManager* language = LumoraLanguageManager::Instance()) {
    // The listener captures a ref and tests it, so it can skip a missing feed.
    engine::Ref<NewsFeed> target = feed_;
    languageListener_ = language->OnChangeLanguageIndex.AddListener([target](int) {
      if (target) target->Restart();
    });
  }
}

void NewsTicker::OnDestroy() {
  if (LumoraLanguageManager* language = LumoraLanguageManager::Instance())
    language->OnChangeLanguageIndex.RemoveListener(languageListener_);
}
