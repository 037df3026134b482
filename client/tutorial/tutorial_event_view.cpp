/*
 * Plays the hints the controller raises in two forms: one writes the record's text into a label,
 * the other answers a single record name with an animation and onShow. In both, isPlaying decides
 * between a first showing and a restart, and the WaitToReset routine finishes a restart by
 * lowering the animator's "reset" flag again. Going back to idle clears isPlaying, so the next
 * hint starts afresh.
 */
#include "client/tutorial/tutorial_event_view.h"

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

void TutorialEventView::Start() {
  if (!text) text = Owner().GetComponentInChildren<engine::ui::Text>(true);
  animator = GetComponent<engine::Animator>();
  // The listener is not removed here, so it holds a Ref and checks it on each call instead of
  // capturing this.
  if (TutorialEventController* c = controller.Get())
    c->OnShowTutorialEvent.AddListener([ref = engine::Ref<TutorialEventView>(this)](const TutorialEventSO& record) {
      if (TutorialEventView* self = ref.Get()) self->HandleTutorialEvent(record);
    });
}

void TutorialEventView::Update() {
  if (!isPlaying || showSeconds <= 0) return;
  // With showSeconds 2 and frames of 0.5 s, the fourth frame goes back to idle.
  shownFor_ += engine::Time::DeltaTime();
  if (shownFor_ >= showSeconds) _GoBackToIdle();
}

void TutorialEventView::SetBool(const char* name, bool value) {
  if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

void TutorialEventView::HandleTutorialEvent(const TutorialEventSO& record) {
  // Counted from the arrival of the latest hint, also when it replaces one that is playing.
  shownFor_ = 0;
  if (isPlaying) {
    SetBool("reset", true);
    textToAdd = record.Text;
    StartRoutine(WaitToReset());
    return;
  }
  if (engine::ui::Text* t = text.Get()) t->SetText(record.Text);
  SetBool("start", true);
  isPlaying = true;
}

engine::Routine TutorialEventView::WaitToReset() {
  co_await engine::WaitForSeconds(kResetDelay);
  SetBool("start", true);
  if (engine::ui::Text* t = text.Get()) t->SetText(textToAdd);
  textToAdd.clear();
  SetBool("reset", false);
}

void TutorialEventView::_GoBackToIdle() {
  isPlaying = false;
  SetBool("start", false);
  if (engine::ui::Text* t = text.Get()) t->SetText("");
}

void TutorialEventViewObject::Start() {
  animator = GetComponent<engine::Animator>();
  if (TutorialEventController* c = controller.Get())
    c->OnShowTutorialEvent.AddListener([ref = engine::Ref<TutorialEventViewObject>(this)](const TutorialEventSO& record) {
      if (TutorialEventViewObject* self = ref.Get()) self->HandleTutorialEvent(record);
    });
}

void TutorialEventViewObject::SetBool(const char* name, bool value) {
  if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

void TutorialEventViewObject::HandleTutorialEvent(const TutorialEventSO& record) {
  if (record.Name != eventName) return;
  if (isPlaying) {
    SetBool("reset", true);
    StartRoutine(WaitToReset());
    return;
  }
  SetBool("start", true);
  isPlaying = true;
  // Raised only on leaving idle; a restart of a playing hint returns earlier.
  onShow.Invoke();
}

engine::Routine TutorialEventViewObject::WaitToReset() {
  co_await engine::WaitForSeconds(TutorialEventView::kResetDelay);
  SetBool("start", true);
  SetBool("reset", false);
}

void TutorialEventViewObject::GoBackToIdle() {
  if (!isPlaying) return;
  dflog::Info("<color=red>GoBackToIdle</color>");
  isPlaying = false;
  SetBool("start", false);
}
