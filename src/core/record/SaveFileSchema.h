// The classes of the save and version files: their names in the stream, members and libraries,
// and the closed list a save-file reader accepts.
#pragma once

#include <string>

#include "core/types/DropType.h"
#include "core/record/ItemUnlockInfo.h"
#include "core/record/PositionInfo.h"
#include "core/record/RotationInfo.h"
#include "core/config/ShopConfigData.h"
#include "core/record/UserData.h"
#include "core/app/VersionInfo.h"
#include "engine/system/SystemLanguage.h"
#include "savefile/NrbfBinding.h"
#include "savefile/SchemaSet.h"

namespace game {

class SaveFileSchema {
 public:
  // The library records written for the game's own classes and for the engine's language
  // enumeration. Readers do not compare library names: earlier releases wrote their own.
  static const std::string& GameLibrary();
  static const std::string& EngineLibrary();

  // UserData and VersionInfo with every class their members hold.
  static const store::SchemaSet& Types();
};

}  // namespace game

namespace store {

template <>
struct NrbfClass<game::UserData> {
  static const NrbfBinding<game::UserData>& Binding();
};
template <>
struct NrbfClass<game::ItemUnlockInfo> {
  static const NrbfBinding<game::ItemUnlockInfo>& Binding();
};
template <>
struct NrbfClass<game::PositionInfo> {
  static const NrbfBinding<game::PositionInfo>& Binding();
};
template <>
struct NrbfClass<game::RotationInfo> {
  static const NrbfBinding<game::RotationInfo>& Binding();
};
template <>
struct NrbfClass<game::VersionInfo> {
  static const NrbfBinding<game::VersionInfo>& Binding();
};
template <>
struct NrbfClass<game::ShopConfigData> {
  static const NrbfBinding<game::ShopConfigData>& Binding();
};
template <>
struct NrbfEnum<game::DropType> {
  static const ClassSchema& Schema();
};
template <>
struct NrbfEnum<engine::SystemLanguage> {
  static const ClassSchema& Schema();
};

}  // namespace store
