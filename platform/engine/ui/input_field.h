#pragma once
// A single-line text entry. Pressing it gives it the keyboard focus; typed text goes
// through the rules of its content type (input_rules.h) and its character limit.
// Losing the focus, Enter or Escape ends the edit (onEndEdit); Enter also submits.
// Tab and Shift-Tab move to the next and previous field of the form (the nearest
// canvas group above); Enter in its last field presses the form's submitButton.

#include <string>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/input_rules.h"
#include "platform/engine/ui/selectable.h"

namespace engine::ui {

class Button;
class Text;

class InputField : public Selectable {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;
  Event<const std::string&> onSelect;

  Ref<Text> textComponent;  // shows the text (masked when secret)
  Ref<Text> placeholder;    // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;   // 0: no limit, counted in code points
  Ref<Button> submitButton; // pressed by Enter when this is the form's last field

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  // What the field shows now: the text, masked when secret.
  std::string ShownText() const;
  // How many code points of the shown text are scrolled out on the left: a text longer
  // than the field keeps its size and shows the part around the caret.
  size_t ScrolledOut() const { return scrolled_; }

  bool IsFocused() const { return focused_; }
  size_t CaretPosition() const { return caret_; }
  void ActivateInputField();
  void DeactivateInputField();
  // The caret to the end of the text (after code put text in).
  void MoveTextEnd() { caret_ = text_.size(); }

  void OnPointerClick(PointerEvent&) override { ActivateInputField(); }
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view text) override;
  void OnKey(Key key) override;

 protected:
  void Awake() override { Refresh(); }
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(std::string text, bool notify);
  void Edit(std::string text, size_t caret);
  void EndEdit();
  void Refresh();

  std::string text_;
  size_t caret_ = 0;
  size_t scrolled_ = 0;
  bool focused_ = false;
};

}  // namespace engine::ui
