/*
 * Lists the chapter files on disk and passes the chosen one to CDTaskManager to load, create or
 * save. chapterList and the visible _chapterTextList are filled in step, so the single index
 * currentChapter picks the same chapter in both. ListChapters rebuilds both lists and loads the
 * first entry; the buttons then move the index, and CurrentPath turns it into a file path.
 * Anything that adds to one list must add to the other.
 */
#include "tools/chapter/CDChapterManager.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "core/config/MathTool.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Resources.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/CinemaDirector.h"

namespace game {

namespace {

// Cuts at the first dot, so "Chapter3.xml" is listed as "Chapter3"; a name without a dot stays
// whole, because find then gives npos.
std::string Stem(const std::string& name) { return name.substr(0, name.find('.')); }

// The number after "Chapter" in the name; names without one go last.
long long ChapterNumber(const std::string& name) {
  const std::size_t at = name.find("Chapter");
  std::size_t i = at + 7;
  long long n = 0;
  bool any = false;
  // The last condition stops before n * 10 + 9 could overflow a long long, so an absurdly long run
  // of digits is cut short instead of wrapping to a negative number.
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < LLONG_MAX / 10) {
    n = n * 10 + (name[i] - '0');
    any = true;
    ++i;
  }
  return any ? n : LLONG_MAX;
}

// A missing field and text that is not a number give the same result: one logged error and no
// value. BtnLoadChapterClicked reads both of its fields before it tests them, so two bad fields
// give two log lines.
std::optional<int> FieldInt(const engine::Handle<engine::InputField>& field, const char* what) {
  const engine::InputField* f = field.get();
  const auto value = f != nullptr ? MathTool::ParseInt(f->text()) : std::nullopt;
  if (!value) DebugUtils::LogError(DebugType::Plot, std::string("the ") + what + " field does not hold a whole number");
  return value;
}

}  // namespace

std::string CDChapterManager::Folder() { return (engine::Resources::Root() / "Config" / "Plot").string() + "/"; }

std::vector<std::string> CDChapterManager::ListChapterFiles(const std::string& folder) {
  std::vector<std::string> names;
  // The error-code overloads are used throughout the walk, so a folder that can't be read ends the
  // listing instead of throwing. A missing folder gives an empty list.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return names;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (name.ends_with(".meta") || name.find("Chapter") == std::string::npos) continue;
    names.push_back(name);
  }
  // Comparing by number puts "Chapter2" before "Chapter10", which plain text order would reverse.
  // Equal numbers fall back to the name, because directory iteration has no fixed order and the
  // list should come out the same each time.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const long long na = ChapterNumber(a);
    const long long nb = ChapterNumber(b);
    return na != nb ? na < nb : a < b;
  });
  return names;
}

void CDChapterManager::ListChapters() {
  _path = Folder();
  chapterList.clear();
  _chapterTextList.Clear();
  for (const std::string& name : ListChapterFiles(_path)) {
    _chapterTextList.Add(Stem(name));
    Chapter chapter;
    chapter.fileName = name;
    chapterList.push_back(std::move(chapter));
  }
  currentChapter = 0;
  if (chapterList.empty()) {
    CinemaDirector::Say("No chapter in " + _path);
  } else {
    if (CDTaskManager* tasks = CDTaskManager::Instance()) tasks->LoadChapter(_path + chapterList[0].fileName, 0, 0);
    _chapterTextList.Select(0);
  }
  if (engine::InputField* f = chapterNumInput.get()) f->SetTextWithoutNotify("1");
  if (engine::InputField* f = taskNumInput.get()) f->SetTextWithoutNotify("1");
  if (engine::InputField* f = subTaskNumInput.get()) f->SetTextWithoutNotify("0");
}

// An index outside the list gives an empty path, which BtnSaveChapterClicked takes as having
// nothing to save to.
std::string CDChapterManager::CurrentPath() const {
  if (currentChapter < 0 || currentChapter >= static_cast<int>(chapterList.size())) return {};
  return _path + chapterList[static_cast<std::size_t>(currentChapter)].fileName;
}

// currentChapter has to be set before CurrentPath() is called, since the path is built from it.
// The index isn't checked here; the previous and next buttons test the bounds first and stop at
// the ends without wrapping.
void CDChapterManager::SelectAndLoad(int index) {
  currentChapter = index;
  _chapterTextList.Select(index);
  if (CDTaskManager* tasks = CDTaskManager::Instance()) tasks->LoadChapter(CurrentPath(), index, 0);
}

void CDChapterManager::BtnPrevChapterClicked() {
  if (currentChapter > 0) SelectAndLoad(currentChapter - 1);
}

void CDChapterManager::BtnNextChapterClicked() {
  if (currentChapter + 1 < static_cast<int>(chapterList.size())) SelectAndLoad(currentChapter + 1);
}

void CDChapterManager::BtnLoadChapterClicked() {
  const auto n = FieldInt(chapterNumInput, "chapter");
  const auto t = FieldInt(taskNumInput, "task");
  if (!n || !t) return;
  CDTaskManager* tasks = CDTaskManager::Instance();
  const int count = static_cast<int>(chapterList.size());
  if (*n >= 0 && *n < count) {
    currentChapter = *n;
    _chapterTextList.Select(*n);
    if (tasks != nullptr) tasks->LoadChapter(CurrentPath(), *n, *t);
  } else if (*n == count + 1) {
    const std::string name = "Chapter" + std::to_string(*n);
    _chapterTextList.Add(name);
    Chapter chapter;
    chapter.fileName = name + ".xml";
    // The entry must be in chapterList and selected before CreateChapter runs, or CurrentPath()
    // would not give the new chapter's file name.
    chapterList.push_back(std::move(chapter));
    currentChapter = *n - 1;
    _chapterTextList.Select(currentChapter);
    if (tasks != nullptr) tasks->CreateChapter(*n, CurrentPath());
  } else {
    CinemaDirector::Say("Must create Chapter In Order!");
  }
}

void CDChapterManager::BtnSaveChapterClicked() {
  const std::string path = CurrentPath();
  if (path.empty()) {
    CinemaDirector::Say("Save Failed!");
    return;
  }
  if (CDTaskManager* tasks = CDTaskManager::Instance()) tasks->SaveTask(path);
}

}  // namespace game
