#pragma once
// A hanging chain: at creation it makes a row of links from two templates,
// joined by hinges about the viewing axis, and hangs the object's last child
// from the last link.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectChains : public ObjBase {
 public:
  int chainsNumber = 3;
  float chainMass = 0.01f;
  float chainDistance = 10;
  std::string chainName1 = "chain1";
  std::string chainName2 = "chain2";

  const std::vector<engine::Handle<engine::Object>>& links() const { return chains; }
  engine::Object* core() const { return coreObject.get(); }

  void OnCreated() override;

 private:
  std::vector<engine::Handle<engine::Object>> chains;
  engine::Handle<engine::Object> coreObject;
  engine::Handle<engine::Object> chainLast;
};

}  // namespace game
