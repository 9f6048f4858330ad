// One row of the build table ("Config/Plot/BuildConfig"): which item a build ID builds.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct BuildConfigData {
  int32_t ID = 0;
  int32_t ItemID = 0;
  // Kept with the table; the camera placement comes from the item itself.
  std::string CameraPositon;
  std::string CameraMoveTime;

  friend bool operator==(const BuildConfigData&, const BuildConfigData&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BuildConfigData, ID, ItemID, CameraPositon, CameraMoveTime)

}  // namespace game
