// Writes idle actions back as the idle-action script, in the form the reader takes; the
// authoring tool saves through it.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "roles/IDInfo.h"

namespace game {

class IdleActionWriter {
 public:
  // A new script document: the declaration and the empty root, which it returns.
  static pugi::xml_node CreateDocument(pugi::xml_document& document);
  // Replaces everything below the root (attributes too) by "Action" + n elements, n from 1.
  static void SaveTask(pugi::xml_node root, const std::vector<IDInfo>& tasks);
  // Appends "Step" + k elements, k from 1, with the set sections in the order Role,
  // Conversation, Build, Other, Audio, Delay; nothing for an idle action without steps.
  static void SaveAction(const IDInfo& task, pugi::xml_node elem);
  // The document as UTF-8 text, indented.
  static std::string ToText(const pugi::xml_document& document);
};

}  // namespace game
