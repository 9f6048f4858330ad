// A text field the player types into. It takes typing while focused (a click or selection
// focuses it; selecting something else or submitting ends the edit). The character limit
// counts UTF-16 units, as the toolkit did; 0 means none. Value-change listeners hear every
// change made by typing or SetText; SetTextWithoutNotify is silent.
#pragma once

#include <string>
#include <string_view>

#include "engine/objects/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; line breaks are dropped from a single-line field.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  int characterLimit() const { return characterLimit_; }
  // Applies to what is typed or set from now on; negative counts as 0.
  void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type) { lineType_ = type; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }

  // The label that shows the text, and the graphic shown while the text is empty.
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: the end-edit listeners hear the text.
  void DeactivateInputField();
  // The field being typed into, if any: each frame's Input::inputString goes there.
  static InputField* focused();

  // Typing while focused: characters past the limit are dropped; a line break submits unless
  // the field takes new lines.
  void TypeText(std::string_view typed);
  // Removes the last character.
  void Backspace();
  // The end-edit listeners, then the submit listeners, hear the text; the edit ends.
  void Submit();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnDisable() override;

 private:
  enum class Notify { Yes, No };
  void Set(const std::string& value, Notify notify);
  std::string Limited(std::string value) const;
  void UpdateLabel();
  bool AcceptsTyping() const;

  std::string text_;
  int characterLimit_ = 0;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  Handle<Text> textComponent_;
  Handle<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace engine
