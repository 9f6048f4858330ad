// The chapter authoring tool's chapter list: the chapter files of the resources folder's
// "Config/Plot/", ordered by their number, and the load, create and save buttons.
#pragma once

#include <string>
#include <vector>

#include "chapter/Chapter.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/InputField.h"
#include "tools/chapter/ToolLineList.h"

namespace game {

class CDChapterManager : public engine::Component, public SingletonComponent<CDChapterManager> {
 public:
  static CDChapterManager* Instance() { return Current(); }
  static CDChapterManager* instance() { return Current(); }

  engine::Handle<engine::InputField> chapterNumInput;
  engine::Handle<engine::InputField> taskNumInput;
  engine::Handle<engine::InputField> subTaskNumInput;
  int currentChapter = 0;
  std::vector<Chapter> chapterList;
  ToolLineList _chapterTextList;

  // The chapter folder, with its ending '/'.
  static std::string Folder();
  // The chapter files under the folder (and its subfolders) by their number: names holding
  // "Chapter", not ".meta".
  static std::vector<std::string> ListChapterFiles(const std::string& folder);

  // Lists the folder again and loads its first chapter.
  void ListChapters();
  void BtnPrevChapterClicked();
  void BtnNextChapterClicked();
  void BtnLoadChapterClicked();
  void BtnSaveChapterClicked();
  int GetCurrentChapter() const { return currentChapter; }
  // The selected chapter's file, empty with none.
  std::string CurrentPath() const;

 protected:
  void Awake() override { ClaimInstance(); }
  void Start() override { ListChapters(); }
  void OnDestroy() override { ReleaseInstance(); }

 private:
  void SelectAndLoad(int index);
  std::string _path;
};

}  // namespace game
