/*
 * Each pop-up, overlay and page helper looks up UI_Manager and does nothing without it, while the
 * field helpers do the same for an empty ref, so pages can call them without checks of their own.
 */
#pragma once
// Small helpers the menu pages share: reading fields that may be missing from a
// layout, showing objects, raising the standard pop-ups and the loading overlay.

#include <filesystem>
#include <string>
#include <string_view>

#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"
#include "client/services/localized_text.h"

namespace page_parts {

// A sprite of the game's content by name (an .svg or .png under sprites/).
inline bool SpriteExists(const std::string& name) {
  // The name comes without an extension; .svg is tried first and the first hit ends the search.
  for (const char* ext : {".svg", ".png"})
    if (std::filesystem::exists(engine::ui::ContentDir() / "sprites" / (name + ext))) return true;
  return false;
}

// A missing field and an empty one both give an empty string, so callers cannot tell them apart.
inline std::string TextOf(const engine::Ref<engine::ui::InputField>& field) {
  return field ? field->GetText() : std::string();
}

inline void SetText(const engine::Ref<engine::ui::Text>& text, std::string_view value) {
  if (text) text->SetText(std::string(value));
}

template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  // A GameObject is switched directly; other parts go through their owner, so hiding a button
  // hides its whole object.
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    if (part) part->SetActive(on);
  } else {
    if (part) part->Owner().SetActive(on);
  }
}

// The listener id is not kept, so a binding that must end on disable needs another way, such as
// OneOnOneCard's bound_ list.
inline void Bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

inline void Inform(std::string title, std::string content, std::function<void()> onOk = {}) {
  InformationWidget::Info info;
  info.title = std::move(title);
  info.content = std::move(content);
  info.okLable = Localize("Ui.Ok");
  info.onClickOk = std::move(onOk);
  // Without a UI_Manager no pop-up appears and onOk is not called.
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

inline void ShowLoading(std::string key, std::string tag = {},
                        LoadingWidget::LoadingType type = LoadingWidget::LoadingType::Connection) {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{std::move(key), type, std::move(tag), {}});
}

// Pass the tag given to ShowLoading; the default is the empty tag.
inline void HideLoading(std::string tag = {}) {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->RemoveWidget(Widget_ID::LoadingOverlay, std::move(tag));
}

inline void GoToPage(Page_ID page, const StateData& state = {}) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(page, state);
}

}  // namespace page_parts
