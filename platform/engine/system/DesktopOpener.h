// Opening a web page outside the game on this machine: the desktop's opener (xdg-open) is
// started with the address as its one argument, no shell. Only https addresses are opened;
// every request is logged.
//
//   engine::Application::SetUrlOpener(&engine::DesktopOpener::Open);
#pragma once

#include <string>
#include <string_view>

namespace engine {

class DesktopOpener {
 public:
  static constexpr std::string_view kDefaultProgram = "xdg-open";

  // True when the opener was started (its end is awaited on a thread of its own); false, logged,
  // for an address that is not a plain https address or a program that cannot be started.
  static bool Open(std::string_view url);
  // An https address without blanks or control characters.
  static bool IsOpenable(std::string_view url);
  // The program started (looked up on PATH when it has no "/"); tests point it elsewhere.
  static void SetProgram(std::string program);
};

}  // namespace engine
