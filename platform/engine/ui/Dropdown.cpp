// Options, the chosen value and its caption.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/system/Debug.h"
#include "engine/ui/Text.h"

namespace engine {

// Keeps a list of options, an index into it and a caption that mirrors the chosen text. Both
// setters go through Set, which clamps, refreshes the caption and then perhaps notifies; a row
// picked by the player takes the same path once the list is closed. Adding options leaves the
// index as it is, so a list filled from empty shows its first option.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, Notify::Yes); }

void Dropdown::SetValueWithoutNotify(int value) { Set(value, Notify::No); }

void Dropdown::Set(int value, Notify notify) {
  if (options_.empty()) return;
  // With three options, 7 becomes 2 and -1 becomes 0.
  const int v = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
  // Choosing the current option again raises no event.
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  // Last, so listeners find the new value and caption in place.
  if (notify == Notify::Yes) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
  captionText_ = text;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The index is 0 even when there are no options, hence the range check; the caption is then
  // emptied.
  const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size())
                                ? &options_[static_cast<std::size_t>(value_)]
                                : nullptr;
  if (Text* caption = captionText_.get())
    caption->SetText(shown != nullptr ? shown->text : std::string());
}

void Dropdown::Show() {
  if (isActiveAndEnabled() && IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::ChooseOption(int index) {
  if (!expanded_) return;
  if (index < 0 || index >= static_cast<int>(options_.size())) {
    Debug::LogError("Dropdown: option " + std::to_string(index) + " is not in the list");
    return;
  }
  // Closed before the value is set, so listeners see a closed list and may open it again.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (expanded_) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnDisable() {
  // A dropdown disabled while open does not come back expanded.
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
