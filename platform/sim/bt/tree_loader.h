#pragma once
// Behaviour trees as asset files: {"type": "BehaviourTree", "guid", "path",
// "Root": <node>} where a node is {"Node": <kind>, "Children": [<node>...],
// <the kind's own fields>}. "Sequence" and "Selector" are built in; the game
// registers its decorators and leaves by kind name.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/sim/assets/field_reader.h"
#include "platform/sim/bt/behaviour_tree.h"

namespace sim {
class AssetLoader;
}

namespace sim::bt {

class NodeTypes {
 public:
  // Reads the kind's own fields; the children are added by the loader.
  using Parser = std::function<std::unique_ptr<Node>(const FieldReader&)>;
  NodeTypes();
  void Register(std::string kind, Parser parser);
  // Throws AssetFormatError naming the field for an unknown kind or a bad field.
  std::unique_ptr<Node> Read(const FieldReader& node) const;

 private:
  std::map<std::string, Parser, std::less<>> parsers_;
};

void RegisterBehaviourTreeAsset(AssetLoader& loader, NodeTypes types);

}  // namespace sim::bt
