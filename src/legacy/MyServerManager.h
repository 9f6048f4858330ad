// The legacy name service: after the player names the castle or the cat, the name is posted
// to the maker's analytics service. Fire and forget: the answer is only logged.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "net/HttpRequest.h"

namespace game {

class MyServerManager : public engine::Component {
 public:
  // Stored when it wakes; null before.
  static MyServerManager* Instance() { return instance_.get(); }

  // Post the record's castle (cat) name, unless it is the localised default name.
  void SendCastleNameData();
  void SendCatNameData();

  MyServerManager();
  ~MyServerManager() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SendName(const std::string& name, const char* defaultNameKey, const std::string& url);
  engine::Routine Upload(std::string url, net::FormFields fields);

  static inline engine::Handle<MyServerManager> instance_;
};

}  // namespace game
