/*
 * Sets up a temporary resources folder, points the engine's resource root at it and builds the
 * chapter tool there. A test first writes its chapter files, then starts the tool, then works the
 * controls by name and reads the files back. The root is shared by the whole process, so it is set
 * before the tool is built and cleared at the end.
 */
#include "ChapterToolFixture.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "tools/chapter/ChapterToolLayout.h"

namespace testing_support {

ChapterToolFixture::ChapterToolFixture() {
  const std::filesystem::path shipped = std::filesystem::path(GM_SOURCE_DIR) / "resources" / "Config" / "Editor";
  std::filesystem::create_directories(resources.path() / "Config");
  std::filesystem::copy(shipped, resources.path() / "Config" / "Editor", std::filesystem::copy_options::recursive);
  // An output stream does not create folders, so WriteFile needs this one to be there already.
  std::filesystem::create_directories(PlotFolder());
  engine::Resources::SetRoot(resources.path());
}

// The destructor body runs before the members are destroyed, so the root is cleared while the
// temporary folder still exists.
ChapterToolFixture::~ChapterToolFixture() { engine::Resources::SetRoot({}); }

void ChapterToolFixture::WriteFile(const std::string& name, const std::string& text) const {
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // on return.
  std::ofstream(PlotFolder() / name, std::ios::binary) << text;
}

void ChapterToolFixture::WriteChapter(int n, const std::string& body) const {
  const std::string root = "Chapter" + std::to_string(n);
  WriteFile(root + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + body + "</" + root + ">\n");
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ChapterToolFixture::ReadFile(const std::string& name) const {
  std::ifstream in(PlotFolder() / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ChapterToolFixture::StartTool() {
  game::ChapterToolLayout::Build(controls);
  Step();
}

void ChapterToolFixture::Press(const std::string& name) const {
  const auto why = controls.Press(name);
  // A value here is the reason the control could not be worked. ASSERT leaves only this helper, so
  // the calling test is marked as failed but runs on.
  ASSERT_FALSE(why) << *why;
}

void ChapterToolFixture::Type(const std::string& name, const std::string& text) const {
  const auto why = controls.Type(name, text);
  ASSERT_FALSE(why) << *why;
}

void ChapterToolFixture::Set(const std::string& name, bool on) const {
  const auto why = controls.Set(name, on);
  ASSERT_FALSE(why) << *why;
}

void ChapterToolFixture::Choose(const std::string& name, const std::string& option) const {
  const auto why = controls.Choose(name, option);
  ASSERT_FALSE(why) << *why;
}

void ChapterToolFixture::Load(int chapter, int task) const {
  Type("chapter.number", std::to_string(chapter));
  Type("chapter.task", std::to_string(task));
  Press("chapter.load");
}

}  // namespace testing_support
