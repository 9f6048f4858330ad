// What the text tables read and write of the player record (UserData, through UserDataManager).
#pragma once

#include <string>

#include "engine/system/SystemLanguage.h"

namespace game {

// Installed while the game runs; without it the tables neither fill in the player's names nor
// store a language choice.
class LanguageRecordAccess {
 public:
  virtual ~LanguageRecordAccess() = default;

  // The record's `language`.
  virtual engine::SystemLanguage language() const = 0;
  // Writes `language` without adding it to the change set.
  virtual void SetLanguage(engine::SystemLanguage language) = 0;
  // The record's `catName` and `castleName`.
  virtual std::string catName() const = 0;
  virtual std::string castleName() const = 0;
  // UserDataManager.Save(true): saves the record and raises the cached-record notice.
  virtual void SaveWithNotification() = 0;
};

}  // namespace game
