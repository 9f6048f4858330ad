// Text limits, typing and the edit's start and end.
#include "engine/ui/InputField.h"

#include "engine/objects/EngineHooks.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "encoding/Utf8.h"

namespace engine {
namespace {

// One handle shared by all fields, so at most one takes the frame's typing. Callers test it on
// every read, since it is empty when no field is being edited.
Handle<InputField>& Focused() {
  static Handle<InputField> focused;
  return focused;
}

// The frame's typing into the focused field: text as typed, '\b' removes a character.
void DeliverTyping() {
  // The input is cut into runs at each '\b': "ab\bc" types "ab", removes the "b", then types "c".
  const std::string& typed = Input::inputString();
  std::size_t from = 0;
  while (from < typed.size()) {
    // Looked up again for each run, because listeners called by the last run may have ended the
    // edit or moved the focus; what is left goes to the field focused now, or is dropped.
    InputField* field = Focused().get();
    if (field == nullptr) return;
    const std::size_t backspace = typed.find('\b', from);
    const std::size_t end = backspace == std::string::npos ? typed.size() : backspace;
    if (end > from) field->TypeText(std::string_view(typed).substr(from, end - from));
    if (backspace == std::string::npos) return;
    // Typing may have submitted and ended the edit.
    if (InputField* still = Focused().get()) still->Backspace();
    from = backspace + 1;
  }
}

// Initialising this constant is what hooks DeliverTyping into the input stage; its value is not
// read.
[[maybe_unused]] const bool registered = [] {
  EngineHooks::Add(FrameStage::InputEvents, &DeliverTyping);
  return true;
}();

}  // namespace

InputField* InputField::focused() { return Focused().get(); }

std::string InputField::Limited(std::string value) const {
  if (lineType_ == LineType::SingleLine) {
    // Line breaks go before the cut so that they use up none of the limit: "a\nbc" with limit 2
    // gives "ab", not "a".
    std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
  }
  if (characterLimit_ > 0)
    value = encoding::Utf8::TruncateUtf16(value, static_cast<std::size_t>(characterLimit_));
  return value;
}

void InputField::SetText(const std::string& value) { Set(value, Notify::Yes); }

void InputField::SetTextWithoutNotify(const std::string& value) { Set(value, Notify::No); }

void InputField::Set(const std::string& value, Notify notify) {
  std::string limited = Limited(value);
  // Compared after limiting, so typing into a full field changes nothing and calls no listener.
  if (limited == text_) return;
  text_ = std::move(limited);
  UpdateLabel();
  if (notify == Notify::Yes) onValueChanged.Invoke(text_);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.get()) label->SetText(text_);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

// A read-only field can hold the focus, but typing and Backspace leave it unchanged.
bool InputField::AcceptsTyping() const {
  return focused_ && !readOnly_ && isActiveAndEnabled() && IsInteractable();
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  if (InputField* other = Focused().get(); other != nullptr && other != this) {
    // The old field's end-edit listeners run here, before this field takes the focus.
    other->DeactivateInputField();
  }
  focused_ = true;
  Focused() = this;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Both focus records are cleared before the listeners run, so a listener that ends the edit
  // again returns at the check above and one that focuses another field is not overwritten.
  focused_ = false;
  if (Focused().get() == this) Focused().reset();
  onEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
  if (!AcceptsTyping()) return;
  std::string value = text_;
  for (char c : typed) {
    if ((c == '\n' || c == '\r') && lineType_ != LineType::MultiLineNewline) {
      // Value-change listeners may destroy this field, so the handle is tested before Submit.
      // Whatever follows the break is dropped: "hi\nyo" submits "hi".
      const Handle<InputField> self(this);
      Set(value, Notify::Yes);
      if (self) Submit();
      return;
    }
    value += c;
  }
  // One call for the whole run, so listeners hear one change and not one per character.
  Set(value, Notify::Yes);
}

void InputField::Backspace() {
  if (!AcceptsTyping() || text_.empty()) return;
  // Decoded first so that a character of several UTF-8 bytes is removed whole.
  std::u32string chars = encoding::Utf8::Decode(text_);
  chars.pop_back();
  Set(encoding::Utf8::Encode(chars), Notify::Yes);
}

void InputField::Submit() {
  if (!focused_) return;
  const Handle<InputField> self(this);
  DeactivateInputField();
  // The end-edit listeners have just run and may have destroyed the field.
  if (self) onSubmit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  // Ends the edit so that a disabled field does not stay the target of typing.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
