// A chapter script that cannot be used: which element, and why.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

class ChapterError : public std::runtime_error {
 public:
  // `where` is the element's path from the root ("Chapter1/Task2/Action1/Camera").
  ChapterError(const std::string& where, const std::string& reason)
      : std::runtime_error(where.empty() ? reason : where + ": " + reason) {}
};

}  // namespace game
