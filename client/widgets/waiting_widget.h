/*
 * Keeps the overlay's label and the last record it was opened with; its text changes through
 * ChangeLoadingMessage.
 */
#pragma once
// The waiting overlay: a plain message (not a localisation key).

#include <optional>
#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class WaitingWidget : public Widget {
 public:
  enum class LoadingType { Connection = 0, WaitingOpponent = 1 };
  struct RefData {
    std::string message;
    LoadingType loadingType = LoadingType::Connection;
  };

  engine::Ref<engine::ui::Text> _messageText;

  void ChangeLoadingMessage(std::string_view text);
  // Only `key` is looked up; `extensionText` is appended exactly as given.
  void LoadLanguageMessage(std::string_view key, std::string_view extensionText);
  const std::optional<RefData>& GetReferenceData() const { return refData_; }

 protected:
  void OnAwake() override {}
  void OnToggle(bool on, const StateData& state) override;

 private:
  // Empty until the overlay is first switched on with a RefData.
  std::optional<RefData> refData_;
};
