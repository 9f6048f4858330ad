// Test helper: reading level files from the fixtures and the shipped resources.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::testing_levels {

// Reads in binary so that line ends and a byte-order mark arrive unchanged. A file that cannot be
// opened gives an empty string, not an error.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/levels" / name;
}

// Level numbers of resources/Levels/Level_<n>.txt, ascending.
inline std::vector<int> ShippedLevelNumbers() {
  std::vector<int> numbers;
  const auto dir = std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The prefix Level_ is six characters long, and stoi stops at the dot: Level_12.txt becomes
    // "12.txt" and then 12.
    if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".txt")
      numbers.push_back(std::stoi(name.substr(6)));
  }
  // A directory is listed in no fixed order. Sorting the numbers, not the names, puts 2 before 10.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Only builds the path; whether the file exists is not checked.
inline std::filesystem::path ShippedLevelPath(int n) {
  return std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels" /
         ("Level_" + std::to_string(n) + ".txt");
}

}  // namespace game::testing_levels
