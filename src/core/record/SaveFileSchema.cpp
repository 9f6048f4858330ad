// Stream names and member lists of the saved classes, in declaration order.
#include "core/record/SaveFileSchema.h"

#include "core/record/UserDataFields.h"

namespace game {

// A function static, so the bindings and enumeration schemas that pass it on find it ready
// whichever of them is built first, even during static initialisation. The classes of the
// game-data cache use it too.
const std::string& SaveFileSchema::GameLibrary() {
  static const std::string name =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

const std::string& SaveFileSchema::EngineLibrary() {
  static const std::string name =
      "UnityEngine.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

const store::SchemaSet& SaveFileSchema::Types() {
  // There are two roots because a file may hold either a UserData or a VersionInfo; whoever reads
  // one checks which of them came back.
  static const store::SchemaSet types{
      &store::NrbfClass<UserData>::Binding().Schema(),
      &store::NrbfClass<VersionInfo>::Binding().Schema(),
  };
  return types;
}

}  // namespace game

namespace store {

using game::SaveFileSchema;

const ClassSchema& NrbfEnum<game::DropType>::Schema() {
  // An enumeration is declared by stream name and library alone, with no values listed, so this
  // schema does not change when DropType gains one.
  static const ClassSchema schema =
      ClassSchema::Enumeration("Strovik.BrenaMatch3.Core.DropType", SaveFileSchema::GameLibrary());
  return schema;
}

// Older saves name the language member's type as the engine named it, so the name stays.
const ClassSchema& NrbfEnum<engine::SystemLanguage>::Schema() {
  static const ClassSchema schema =
      ClassSchema::Enumeration("UnityEngine.SystemLanguage", SaveFileSchema::EngineLibrary());
  return schema;
}

const NrbfBinding<game::ItemUnlockInfo>& NrbfClass<game::ItemUnlockInfo>::Binding() {
  using T = game::ItemUnlockInfo;
  static const NrbfBinding<T> binding = [] {
    // The prefix is part of the stream name and has nothing to do with the C++ namespace game.
    // PositionInfo, RotationInfo, VersionInfo and ShopConfigData are written without one, so a
    // name cannot be derived by rule and must stay as it stands here.
    NrbfBinding<T> b("Strovik.GameEngine.Common.ItemUnlockInfo", SaveFileSchema::GameLibrary());
    b.Member("roomID", &T::roomID).Member("itemID", &T::itemID).Member("selectIndex", &T::selectIndex);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::PositionInfo>& NrbfClass<game::PositionInfo>::Binding() {
  using T = game::PositionInfo;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("PositionInfo", SaveFileSchema::GameLibrary());
    b.Member("x", &T::x).Member("y", &T::y).Member("z", &T::z);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::RotationInfo>& NrbfClass<game::RotationInfo>::Binding() {
  using T = game::RotationInfo;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("RotationInfo", SaveFileSchema::GameLibrary());
    b.Member("x", &T::x).Member("y", &T::y).Member("z", &T::z).Member("w", &T::w);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::VersionInfo>& NrbfClass<game::VersionInfo>::Binding() {
  using T = game::VersionInfo;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("VersionInfo", SaveFileSchema::GameLibrary());
    b.Member("Version", &T::Version);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::ShopConfigData>& NrbfClass<game::ShopConfigData>::Binding() {
  using T = game::ShopConfigData;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("ShopConfigData", SaveFileSchema::GameLibrary());
    b.Member("ID", &T::ID)
        .Member("FirstEnterShow", &T::FirstEnterShow)
        .Member("IsPack", &T::IsPack)
        .Member("Name", &T::Name)
        .Member("GoldNum", &T::GoldNum)
        .Member("ImageName", &T::ImageName)
        .Member("Goods", &T::Goods)
        .Member("CostMoney", &T::CostMoney)
        .Member("RichMoney", &T::RichMoney)
        .Member("OffPercent", &T::OffPercent);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::UserData>& NrbfClass<game::UserData>::Binding() {
  using T = game::UserData;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("Strovik.GameEngine.Common.UserData", SaveFileSchema::GameLibrary());
    // UserData's members are not written out here: UserDataFields::ForEach hands a name and a
    // member pointer to the lambda, so a new saved field is added there. The auto parameter lets
    // fields of different types pass through one lambda, and b is captured by reference so that
    // the members land in the binding being returned.
    game::UserDataFields::ForEach([&b](const char* name, auto field) { b.Member(name, field); });
    return b;
  }();
  return binding;
}

}  // namespace store
