// The texts inside chapter scripts, shared by the reader and the writer: numbers with '.' as the
// decimal point, True/False, clip names and the lists joined by ';'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace game {

class ChapterFormat {
 public:
  // The attribute names of one part of an audio section, in their written order.
  struct AudioPartNames {
    const char* set;
    const char* name;
    const char* loop;
    const char* stop;
    const char* minTime;
    const char* maxTime;
  };
  static constexpr AudioPartNames MusicNames{"IsMusicSet",  "MusicName",    "IsMusicLoop",
                                             "IsMusicStop", "MusicMinTime", "MusicMaxTime"};
  static constexpr AudioPartNames EffectNames{"IsEffectSet",  "EffectName",    "IsEffectLoop",
                                              "IsEffectStop", "EffectMinTime", "EffectMaxTime"};
  // One audio part's values; the clip as its number.
  struct AudioPart {
    bool set = false;
    int32_t clip = 0;
    bool loop = false;
    bool stop = false;
    float minTime = 0.0f;
    float maxTime = 0.0f;
  };

  // Every piece between the separators, empty ones kept ("" gives one empty piece).
  static std::vector<std::string> Split(std::string_view text, char separator);
  // The pieces joined by the separator.
  static std::string Join(const std::vector<std::string>& pieces, char separator);

  // "true" or "false" in any letter case, blanks around allowed.
  static std::optional<bool> ParseBool(std::string_view text);
  static std::string_view BoolText(bool value) { return value ? "True" : "False"; }

  // The shortest text that reads back as the same float.
  static std::string NumberText(float value);
  // "(x, y, z)", each with two decimals.
  static std::string PositionText(engine::Vector3 pos);

  // Music and effect clips share their members: the member name, or the decimal value when it
  // has none.
  static std::string ClipText(int32_t value);
  // An exact member name, or a decimal value.
  static std::optional<int32_t> ParseClip(std::string_view text);
};

}  // namespace game
