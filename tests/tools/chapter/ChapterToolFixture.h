// Test helper: the chapter tool built on its own (no castle) over a temporary resources folder
// holding the shipped option tables and the chapter files a test writes.
#pragma once

#include <filesystem>
#include <string>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDChapterManager.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/CinemaDirector.h"
#include "tools/chapter/ToolControls.h"

namespace testing_support {

class ChapterToolFixture : public EngineFixture {
 protected:
  ChapterToolFixture();
  ~ChapterToolFixture() override;

  std::filesystem::path PlotFolder() const { return resources.path() / "Config" / "Plot"; }
  // Writes Config/Plot/<name> with the text.
  void WriteFile(const std::string& name, const std::string& text) const;
  // A chapter file "Chapter<n>.xml" whose root holds `body`.
  void WriteChapter(int n, const std::string& body) const;
  std::string ReadFile(const std::string& name) const;

  // Builds the tool and runs its first frame (the chapter list is read then).
  void StartTool();
  // Works a control as the mouse would; fails the test when it cannot.
  void Press(const std::string& name) const;
  void Type(const std::string& name, const std::string& text) const;
  void Set(const std::string& name, bool on) const;
  void Choose(const std::string& name, const std::string& option) const;
  // Types the chapter and task fields and presses Load.
  void Load(int chapter, int task) const;

  game::CDChapterManager& chapters() const { return *game::CDChapterManager::Instance(); }
  game::CDTaskManager& tasks() const { return *game::CDTaskManager::Instance(); }
  game::CDActionManager& actions() const { return *game::CDActionManager::Instance(); }
  std::string banner() const { return game::CinemaDirector::Instance()->lastText(); }

  ScopedTempDir resources;
  game::ToolControls controls;
};

}  // namespace testing_support
