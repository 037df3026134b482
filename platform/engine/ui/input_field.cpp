/*
 * Holds the text, caret and focus of an entry field and keeps its label in step with them. Typing
 * and erasing work on a copy of the text, which passes through Edit to Set, where the limit is
 * applied, the label redrawn and listeners told. The caret is a byte offset into the unmasked
 * text, so Refresh has to translate it before it can choose the part to show.
 */
#include "platform/engine/ui/input_field.h"

#include <utility>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

// The longest prefix of `text` that fits `limit` code points (0: all of it).
std::string Limited(std::string text, int limit) {
  if (limit <= 0) return text;
  // Cuts between code points: limit 2 on "aéb" (4 bytes) keeps the 3 bytes of "aé".
  size_t pos = 0;
  for (int i = 0; i < limit && pos < text.size(); ++i) pos = NextCodePoint(text, pos);
  text.resize(pos);
  return text;
}

// The bytes of `shown` the label shows at its own size: all of it when it fits, else the
// longest end that fits, or a part from the caret on when the caret is left of that end.
std::pair<size_t, size_t> Window(Text& label, const std::string& shown, size_t caret) {
  const float room = WorldRectOf(label.Owner()).width;
  // Measuring overwrites the label with each trial text, so the caller must set the final text
  // afterwards, as Refresh does.
  const auto fits = [&](size_t from, size_t to) {
    label.SetText(shown.substr(from, to - from));
    return label.PreferredSize().x <= room + 0.5f;
  };
  if (room <= 0 || fits(0, shown.size())) return {0, shown.size()};
  std::vector<size_t> starts;
  for (size_t p = 0; p < shown.size(); p = NextCodePoint(shown, p)) starts.push_back(p);
  starts.push_back(shown.size());
  // The first start whose end fits (the empty end always does).
  size_t lo = 0, hi = starts.size() - 1;
  // Start 0 has just failed, so lo stays on a start that is too wide and hi on one that fits,
  // until they are neighbours.
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (fits(starts[mid], shown.size()) ? hi : lo) = mid;
  }
  if (caret >= starts[hi]) return {starts[hi], shown.size()};
  // The caret is further left: show from it as far as fits.
  size_t next = 0;
  while (next < starts.size() && starts[next] <= caret) ++next;
  // If not even one code point fits, the part stays empty at the caret.
  size_t end = caret;
  for (size_t i = next; i < starts.size() && fits(caret, starts[i]); ++i) end = starts[i];
  return {caret, end};
}

}  // namespace

std::string InputField::ShownText() const { return MaskedText(contentType, text_); }

void InputField::Set(std::string text, bool notify) {
  // Cut before comparing: text that differs only beyond the limit changes nothing and raises
  // nothing.
  text = Limited(std::move(text), characterLimit);
  if (text == text_) return;
  text_ = std::move(text);
  if (caret_ > text_.size()) caret_ = text_.size();
  Refresh();
  // Raised last, so a listener sees the new text, a caret within it and an updated label.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Edit(std::string text, size_t caret) {
  // The caret is moved first because Set redraws the label around it.
  caret_ = std::min(caret, text.size());
  Set(std::move(text), true);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  EventSystem::Get().SetSelected(&Owner());
  if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
  // When another object is selected, the edit ends without disturbing that selection.
  if (EventSystem::Get().Selected() == &Owner())
    EventSystem::Get().SetSelected(nullptr);
  else
    EndEdit();
}

void InputField::OnSelect() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = text_.size();
  Refresh();
  onSelect.Invoke(text_);
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view typed) {
  if (!focused_ || !IsInteractable()) return;
  std::string text = text_;
  size_t caret = caret_;
  for (char c : typed) {
    char accepted = ValidateTyped(contentType, text, caret, c);
    if (accepted == '\0') continue;
    std::string next = text;
    next.insert(caret, 1, accepted);
    // Stopping here, not skipping on, matters for UTF-8: once a lead byte is refused, its
    // continuation bytes add nothing to the count and would slip in alone.
    if (characterLimit > 0 && CodePointCount(next) > static_cast<size_t>(characterLimit)) break;
    text = std::move(next);
    ++caret;
  }
  // Handed over once, so a pasted run of characters raises one change event.
  if (text != text_) Edit(std::move(text), caret);
}

void InputField::OnKey(Key key) {
  if (!focused_) return;
  std::string text = text_;
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0) {
        size_t from = PreviousCodePoint(text, caret_);
        text.erase(from, caret_ - from);
        Edit(std::move(text), from);
      }
      break;
    case Key::Delete:
      if (caret_ < text.size()) {
        text.erase(caret_, NextCodePoint(text, caret_) - caret_);
        Edit(std::move(text), caret_);
      }
      break;
    case Key::Left: caret_ = PreviousCodePoint(text_, caret_); Refresh(); break;
    case Key::Right: caret_ = NextCodePoint(text_, caret_); Refresh(); break;
    case Key::Home: caret_ = 0; Refresh(); break;
    case Key::End: caret_ = text_.size(); Refresh(); break;
    case Key::Enter:
      // Listeners get the submitted text before the edit is ended.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      break;
    case Key::Escape:
    case Key::Tab:
    case Key::BackTab:
      DeactivateInputField();
      break;
  }
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->SetRichText(false);
    const std::string shown = ShownText();
    // The caret in the shown text (a masked letter may take other bytes than the typed one).
    size_t caret = 0;
    // Carried over by counting code points: in a masked "éa", caret byte 2 is one code point in,
    // so byte 1 of "**".
    for (size_t n = CodePointCount(std::string_view(text_).substr(0, caret_)); n > 0 && caret < shown.size(); --n)
      caret = NextCodePoint(shown, caret);
    const auto [from, to] = Window(*t, shown, caret);
    scrolled_ = CodePointCount(std::string_view(shown).substr(0, from));
    t->SetText(shown.substr(from, to - from));
  }
  if (Text* p = placeholder.Get()) p->Owner().SetActive(text_.empty());
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(textComponent);
  map.Remap(placeholder);
  map.Remap(submitButton);
}

}  // namespace engine::ui
