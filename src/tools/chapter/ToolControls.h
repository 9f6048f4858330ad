// The named controls of an authoring tool's screen, so a headless run works the same buttons,
// fields, toggles and choosers the mouse does ("task.add-after", "camera.time").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace game {

class ToolControls {
 public:
  using Control = std::variant<engine::Handle<engine::Button>, engine::Handle<engine::InputField>,
                               engine::Handle<engine::Toggle>, engine::Handle<engine::Dropdown>>;

  void Add(const std::string& name, engine::Button& button) { controls_[name] = engine::Handle<engine::Button>(button); }
  void Add(const std::string& name, engine::InputField& field) { controls_[name] = engine::Handle<engine::InputField>(field); }
  void Add(const std::string& name, engine::Toggle& toggle) { controls_[name] = engine::Handle<engine::Toggle>(toggle); }
  void Add(const std::string& name, engine::Dropdown& list) { controls_[name] = engine::Handle<engine::Dropdown>(list); }

  // Each returns why it could not (no such control, another kind, a value it does not take).
  std::optional<std::string> Press(std::string_view name) const;
  std::optional<std::string> Type(std::string_view name, const std::string& text) const;
  std::optional<std::string> Set(std::string_view name, bool on) const;
  // By the option's text, or by its position when the text is a number no option reads.
  std::optional<std::string> Choose(std::string_view name, const std::string& option) const;

  std::vector<std::string> Names() const;

 private:
  template <class T>
  T* Find(std::string_view name, std::string& why) const;

  std::map<std::string, Control, std::less<>> controls_;
};

}  // namespace game
