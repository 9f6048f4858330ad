/*
 * Looks controls up by name and works them as a user would. The public actions go through Find,
 * which checks name, kind and lifetime in turn and words the refusal, then trigger the control's
 * own events so the tool's listeners respond.
 */
#include "tools/chapter/ToolControls.h"

#include "core/config/MathTool.h"

namespace game {

// Returns null exactly when it has written a reason into why.
template <class T>
T* ToolControls::Find(std::string_view name, std::string& why) const {
  const auto it = controls_.find(name);
  if (it == controls_.end()) {
    why = "there is no control '" + std::string(name) + "'";
    return nullptr;
  }
  const auto* handle = std::get_if<engine::Handle<T>>(&it->second);
  if (handle == nullptr) {
    why = "'" + std::string(name) + "' is another kind of control";
    return nullptr;
  }
  // The map holds handles, so a control destroyed since it was added is reported as gone.
  T* control = handle->get();
  if (control == nullptr) why = "'" + std::string(name) + "' is gone";
  return control;
}

std::optional<std::string> ToolControls::Press(std::string_view name) const {
  std::string why;
  engine::Button* button = Find<engine::Button>(name, why);
  if (button == nullptr) return why;
  button->onClick.Invoke();
  return std::nullopt;
}

std::optional<std::string> ToolControls::Type(std::string_view name, const std::string& text) const {
  std::string why;
  engine::InputField* field = Find<engine::InputField>(name, why);
  if (field == nullptr) return why;
  // Typing the text a field already holds still counts as an edit.
  if (field->text() == text) {
    field->onValueChanged.Invoke(field->text());
  } else {
    field->SetText(text);
  }
  return std::nullopt;
}

std::optional<std::string> ToolControls::Set(std::string_view name, bool on) const {
  std::string why;
  engine::Toggle* toggle = Find<engine::Toggle>(name, why);
  if (toggle == nullptr) return why;
  // Setting the state a toggle already has still runs its listeners.
  if (toggle->isOn() == on) {
    toggle->onValueChanged.Invoke(on);
  } else {
    toggle->SetIsOn(on);
  }
  return std::nullopt;
}

std::optional<std::string> ToolControls::Choose(std::string_view name, const std::string& option) const {
  std::string why;
  engine::Dropdown* list = Find<engine::Dropdown>(name, why);
  if (list == nullptr) return why;
  const auto choose = [list](int index) {
    if (list->value() == index) {
      list->onValueChanged.Invoke(index);
    } else {
      list->SetValue(index);
    }
  };
  const auto& options = list->options();
  // Text is tried before position: with options "2" and "1", choosing "1" takes the second by its
  // text, while "0" matches no text and takes the first by position.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].text == option) {
      choose(static_cast<int>(i));
      return std::nullopt;
    }
  }
  const auto index = MathTool::ParseInt(option);
  if (index && *index >= 0 && *index < static_cast<int>(options.size())) {
    choose(*index);
    return std::nullopt;
  }
  return "'" + std::string(name) + "' has no option '" + option + "'";
}

std::vector<std::string> ToolControls::Names() const {
  std::vector<std::string> names;
  // Names come out in sorted order, as the map keeps them.
  for (const auto& [name, control] : controls_) names.push_back(name);
  return names;
}

}  // namespace game
