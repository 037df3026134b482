/*
 * Numbers a label's links by first appearance and translates between a screen position, that
 * number and the link id. The list is rebuilt from the text's runs on each call, so an index holds
 * only until the text changes.
 */
#include "client/phone_services/label_links.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/link_text.h"
#include "platform/engine/ui/text.h"

std::vector<std::string> LabelLinks::Ids() const {
  std::vector<std::string> ids;
  const auto* text = GetComponent<engine::ui::Text>();
  if (!text) return ids;
  // Styled parts of one link are runs of their own, and a player mentioned twice is one link.
  for (const engine::ui::TextRun& run : text->Runs().runs)
    if (!run.link.empty() && std::find(ids.begin(), ids.end(), run.link) == ids.end()) ids.push_back(run.link);
  return ids;
}

void LabelLinks::Awake() {
  // The label must be a raycast target for presses to land on it.
  if (auto* text = GetComponent<engine::ui::Text>()) text->raycastTarget = true;
}

int LabelLinks::FindIntersectingLink(float x, float y) const {
  const auto id = engine::ui::LinkAt(Owner(), {x, y});
  // LinkId answers this -1 with an empty string.
  if (!id) return -1;
  const std::vector<std::string> ids = Ids();
  const auto at = std::find(ids.begin(), ids.end(), *id);
  return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
}

std::string LabelLinks::LinkId(int index) const {
  const std::vector<std::string> ids = Ids();
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : std::string();
}
