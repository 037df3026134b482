#pragma once
// The process-wide theme and channel events. Handlers run on
// the thread that raises the event (the main loop), over a copy of the list, so a
// handler may register or unregister; a lock keeps registrations made at the same
// moment from losing each other.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "client/assets/brand.h"
#include "platform/engine/component.h"

// A list of handlers of one label, swapped whole on each change.
class LabelEvent {
 public:
  using Handler = std::function<void(const std::string&)>;
  using Id = unsigned long long;
  Id Register(Handler handler);
  void Unregister(Id id);
  void Trigger(const std::string& label) const;
  void Clear();
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<Id, Handler>> list_;
  Id next_ = 0;
};

class ThemeManager : public engine::Component {
 public:
  std::string currentTheme = "0";
  static LabelEvent ThemeEvent;
  // Every enabled theme holder loads its assets for the label.
  static void ChangeTheme(const std::string& label) { ThemeEvent.Trigger(label); }
};

class InGameThemeManager : public ThemeManager {};

// Announces the current label when its scene starts.
class BrandAssetManager : public engine::Component {
 public:
  std::string labelChannel;
  static LabelEvent ChannelEvent;

 protected:
  void Start() override;
  void OnDestroy() override { ChannelEvent.Clear(); }
};
