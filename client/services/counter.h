#pragma once
// A badge that shows a count and listens on the event hub for changes under countKey.
// The int badge adds each value it receives (+1/-1 deltas); other kinds of badge
// change the count in their own UpdateUI and then call this one to show it.

#include <string>

#include "client/services/vkr_global_event.h"
#include "platform/engine/component.h"
#include "platform/engine/text_target.h"
#include "platform/log/log.h"

template <class T>
class Counter : public engine::Component {
 public:
  enum class Itemtype { PM = 0, Mention = 1 };
  static const char* ItemtypeName(Itemtype t) { return t == Itemtype::PM ? "PM" : "Mention"; }

  bool autoAddListener = true;
  engine::Ref<engine::GameObject> itemObject;  // the badge, shown only while the count is above zero
  engine::TextTarget* _text = nullptr;
  int _count = 0;
  std::string countKey;

  virtual void AddListener() {
    VKR_GlobalEvent<T>::Register(countKey, Listener());
    SetBadgeVisible(false);
  }

  void Hide() {
    _count = 0;
    SetBadgeVisible(false);
  }

  virtual void UpdateUI(T value);

 protected:
  void OnEnable() override {
    if (autoAddListener) AddListener();
  }
  void OnDisable() override { VKR_GlobalEvent<T>::Unregister(countKey, Listener()); }
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(itemObject); }

  // Shows the count as it stands, never below zero.
  void ShowCount() {
    if (_count < 0) _count = 0;
    dflog::Info("UpdateUI: " + std::to_string(_count));
    if (_text) _text->SetText(std::to_string(_count));
    SetBadgeVisible(_count > 0);
  }

 private:
  VKR_GlobalCallback<T> Listener() { return VKR_GlobalCallback<T>(this, &Counter<T>::UpdateUI); }
  void SetBadgeVisible(bool on) {
    if (auto* badge = itemObject.Get()) badge->SetActive(on);
  }
};

template <class T>
void Counter<T>::UpdateUI(T /*value*/) {
  ShowCount();
}

template <>
inline void Counter<int>::UpdateUI(int value) {
  _count += value;
  ShowCount();
}
