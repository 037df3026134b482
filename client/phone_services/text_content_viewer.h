#pragma once
// Builds a page of text blocks from one tagged text: each tag (two or more capital
// letters and a colon, such as "RULES:") starts a block, and the block's text goes
// into a copy of the template held for that tag.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

class TextContentViewer : public engine::Component {
 public:
  struct Holder {
    std::string group;                      // the tag without its colon
    engine::Ref<engine::GameObject> holder;  // template with a TextContentItem
  };
  std::vector<Holder> holders;
  engine::Ref<engine::GameObject> _container;
  std::string pattern = "([A-Z][A-Z]+:)";

  void CreateContent(const std::string& source);
  // The blocks of a source, in order: (tag without trailing colons, trimmed text).
  std::vector<std::pair<std::string, std::string>> Blocks(const std::string& source) const;

 protected:
  virtual void OnStart() {}
  void Start() override { OnStart(); }
};

// A content page whose tagged text is the localised text of a key; it is built again
// in a language chosen later.
class LocalizationContentViewer : public TextContentViewer {
 public:
  std::string localizationKey;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Build();
  engine::ListenerId languageListener_ = 0;
};
