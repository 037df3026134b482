/*
 * Keeps one overlay up for overlapping requests and ends it on a timeout. Opening data reaches
 * Show through OnToggle or OnWidgetExistAlready; Show lists tagged requests in _refList and
 * restarts the clock. Hiding with a tag removes that request, and the overlay is asked for again
 * while others remain. Update counts the time and hands over to TimeOut, which closes the overlay
 * before it opens a follow-up pop-up.
 */
#include "client/widgets/loading_widget.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "client/widgets/retry_widget.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

constexpr std::string_view kDefaultMessage = "Widget.LoadingScreen.LoadingDefaultMessage";

// The tag of the request that ends, as callers hand it over.
std::optional<std::string> TagOf(const StateData& state) {
  // any_cast matches the exact stored type and converts nothing, so each form of tag is tried by
  // itself; a string literal is stored as const char*.
  if (const auto* s = std::any_cast<std::string>(&state)) return *s;
  if (const auto* s = std::any_cast<const char*>(&state)) return std::string(*s);
  if (const auto* s = std::any_cast<std::string_view>(&state)) return std::string(*s);
  return std::nullopt;
}

}  // namespace

void LoadingWidget::OnAwake() { _refList.clear(); }

void LoadingWidget::ChangeLoadingMessage(std::string_view key) {
  if (auto* text = _messageText.Get()) text->SetText(Localize(key));
}

std::string LoadingWidget::Message() const {
  const auto* text = _messageText.Get();
  return text ? text->GetText() : std::string();
}

void LoadingWidget::UpdateStateData(const LoadingData* record) {
  if (record) ChangeLoadingMessage(record->localizedKeyMessage);
}

void LoadingWidget::Show(const LoadingData& record) {
  shownFor_ = 0;  // each request gets the whole wait
  ChangeLoadingMessage(record.localizedKeyMessage);
  bool listed = std::any_of(_refList.begin(), _refList.end(),
                            [&](const LoadingData& d) { return d.id == record.id; });
  // A request with an empty id is shown but not listed. A repeated id is not added twice: the
  // first record keeps its place, message and retry.
  if (!record.id.empty() && !listed) _refList.push_back(record);
}

void LoadingWidget::OnToggle(bool on, const StateData& state) {
  if (on) {
    shownFor_ = 0;
    if (const auto* record = std::any_cast<LoadingData>(&state))
      Show(*record);
    else
      ChangeLoadingMessage(kDefaultMessage);
    return;
  }
  // With ids a and b listed, hiding with tag a leaves b, and the overlay is requested again with
  // b's record. Without a tag nothing is erased.
  if (auto tag = TagOf(state); tag && !_refList.empty())
    std::erase_if(_refList, [&](const LoadingData& d) { return d.id == *tag; });
  if (!_refList.empty())
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::LoadingOverlay, _refList.front());
}

void LoadingWidget::OnWidgetExistAlready(const StateData& state) {
  if (const auto* record = std::any_cast<LoadingData>(&state)) Show(*record);
}

void LoadingWidget::Update() {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui || !ui->OpenWidgets.count(Widget_ID::LoadingOverlay)) return;
  const double dt = engine::Time::UnscaledDeltaTime();
  if (auto* spinner = _spinner.Get()) {
    float& turn = spinner->geometry.rotation;
    // Wraps the angle: at 350 degrees, 360 degrees per second and a 0.05 s frame, 368 becomes 8.
    turn = static_cast<float>(std::fmod(turn + _spinDegreesPerSecond * dt, 360.0));
  }
  shownFor_ += dt;
  if (shownFor_ >= _timeoutSeconds) TimeOut();
}

void LoadingWidget::TimeOut() {
  std::function<void()> retry;
  std::string id;
  if (!_refList.empty()) {
    // Copied out first, because ForceClose clears the list that holds them.
    retry = _refList.front().retry;
    id = _refList.front().id;
  }
  dflog::Warning("the loading overlay waited " + std::to_string(static_cast<int>(_timeoutSeconds)) +
                 " s; closing it" + (id.empty() ? std::string() : " (" + id + ")"));
  ForceClose();
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  if (retry)
    ui->AddWidget(Widget_ID::RetryWidget, RetryWidget::State{RetryWidget::FailedRequest{id}, retry});
  else
    ui->AddWidget(Widget_ID::NoInternetPopUp, {});
}

void LoadingWidget::ForceClose() {
  // Must precede the removal: a request still listed would make CanRemove false and OnToggle ask
  // for the overlay again.
  _refList.clear();
  UI_Manager* ui = UI_Manager::Instance();
  // Closing through the manager also unmarks the overlay there, so the next request
  // shows it again instead of being taken for one to an open overlay.
  if (ui && ui->OpenWidgets.count(Widget_ID::LoadingOverlay))
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  else
    Toggle(false, {});
}

bool LoadingWidget::CanRemove() const {
  for (const auto& d : _refList) dflog::Error("remaing: " + d.localizedKeyMessage);
  return _refList.empty();
}
