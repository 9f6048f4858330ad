// A choice of one option from a list. A click opens the list (recorded as expanded; drawing
// the list is the renderer's); choosing a row sets the value and closes it. The caption text
// shows the chosen option. SetValueWithoutNotify changes the value silently.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
  };

  UiEvent<int> onValueChanged;

  const std::vector<OptionData>& options() const { return options_; }
  void AddOptions(const std::vector<std::string>& texts);
  // Also sets the value back to 0 (silently).
  void ClearOptions();

  int value() const { return value_; }
  // Clamped to the options; nothing happens while there are none.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* text);
  void RefreshShownValue();

  bool isExpanded() const { return expanded_; }
  void Show();
  void Hide();
  // The player picks a row of the open list.
  void ChooseOption(int index);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  enum class Notify { Yes, No };
  void Set(int value, Notify notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  Handle<Text> captionText_;
  bool expanded_ = false;
};

}  // namespace engine
