/*
 * Turns the JSON form of a behaviour tree into nodes: the asset parser hands "Root" to Read, which
 * looks up each node's kind, lets that kind's parser build it and recurses into the children.
 */
#include "platform/sim/bt/tree_loader.h"

#include "platform/sim/assets/asset_loader.h"

namespace sim::bt {

NodeTypes::NodeTypes() {
  Register("Sequence", [](const FieldReader&) { return std::make_unique<Sequence>(); });
  Register("Selector", [](const FieldReader&) { return std::make_unique<Selector>(); });
}

// Registering a kind again replaces its parser, the built-in ones included.
void NodeTypes::Register(std::string kind, Parser parser) { parsers_[std::move(kind)] = std::move(parser); }

std::unique_ptr<Node> NodeTypes::Read(const FieldReader& node) const {
  const std::string kind = node.String("Node");
  const auto it = parsers_.find(kind);
  if (it == parsers_.end()) node.Fail("Node", "unknown node kind \"" + kind + "\"");
  std::unique_ptr<Node> out = it->second(node);
  for (const FieldReader& child : node.ObjectList("Children")) out->AddChild(Read(child));
  // Has to come last, once the kind's parser and the child list have read their keys, so that only
  // unread ones are rejected.
  node.RejectUnknownKeys();
  return out;
}

void RegisterBehaviourTreeAsset(AssetLoader& loader, NodeTypes types) {
  loader.RegisterAsset(std::string(BehaviourTree::kTypeName), [types = std::move(types)](const FieldReader& f) {
    auto tree = std::make_shared<BehaviourTree>();
    tree->SetRoot(types.Read(f.Object("Root")));
    return tree;
  });
}

}  // namespace sim::bt
