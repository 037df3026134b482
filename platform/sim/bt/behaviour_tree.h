#pragma once
// A small behaviour-tree runner. A tree is an immutable asset of nodes shared by
// every frame; what a run remembers between steps (which nodes are running, the
// cursor of each composite, a leaf's scratch value) lives in the agent's
// BTAgent component, so copies, snapshots and rollback of a frame carry it.
//
// One update runs the tree once from the root: a running node is resumed, a
// sequence goes on to its next child in the same update, and a decorator tests
// its condition only when it is entered, never while its child runs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/assets.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/fixed.h"
#include "platform/sim/state_stream.h"
#include "platform/sim/types.h"

namespace sim {
class Frame;
}

namespace sim::bt {

enum class Status : int32_t { Success = 0, Failure = 1, Running = 2 };

inline constexpr int kMaxNodes = 16;

// The agent's run state; all zero is a tree that has not run yet.
struct BTAgent {
  AssetRef Tree;
  std::array<int32_t, kMaxNodes> Running{};  // 1 while the node is between enter and its end
  std::array<int32_t, kMaxNodes> Cursor{};   // composites: the child being run
  std::array<Fixed, kMaxNodes> Memory{};     // leaves: a value kept across steps
};

void Serialize(StateStream& s, BTAgent& a);

class BehaviourTree;

// What a node sees while it runs: the frame, the agent and its own slots.
class NodeContext {
 public:
  NodeContext(Frame& frame, EntityRef agent, BTAgent& state) : frame_(frame), agent_(agent), state_(state) {}
  Frame& GetFrame() const { return frame_; }
  EntityRef Agent() const { return agent_; }
  BTAgent& State() const { return state_; }

 private:
  Frame& frame_;
  EntityRef agent_;
  BTAgent& state_;
};

class Node {
 public:
  virtual ~Node() = default;
  // The node's place in depth-first order, fixed when the tree is finished.
  int32_t Index() const { return index_; }
  virtual std::string_view KindName() const = 0;
  virtual Status Tick(NodeContext& c) const = 0;
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  void AddChild(std::unique_ptr<Node> child) { children_.push_back(std::move(child)); }

 protected:
  bool IsRunning(const NodeContext& c) const { return c.State().Running[static_cast<size_t>(index_)] != 0; }
  void SetRunning(NodeContext& c, bool running) const {
    c.State().Running[static_cast<size_t>(index_)] = running ? 1 : 0;
  }
  int32_t& Cursor(NodeContext& c) const { return c.State().Cursor[static_cast<size_t>(index_)]; }

 private:
  friend class BehaviourTree;
  int32_t index_ = -1;
  std::vector<std::unique_ptr<Node>> children_;
};

// A leaf: OnEnter when it starts, then OnUpdate every step until it is done.
class Leaf : public Node {
 public:
  Status Tick(NodeContext& c) const final;

 protected:
  virtual void OnEnter(NodeContext&) const {}
  virtual Status OnUpdate(NodeContext& c) const = 0;
  Fixed& Memory(NodeContext& c) const { return c.State().Memory[static_cast<size_t>(Index())]; }
};

// Guards its one child: the condition is checked on entry only, so a running
// child is never cut off by the condition changing later.
class Decorator : public Node {
 public:
  Status Tick(NodeContext& c) const final;

 protected:
  virtual bool CheckCondition(NodeContext& c) const = 0;
};

// Runs its children in order while they succeed.
class Sequence final : public Node {
 public:
  std::string_view KindName() const override { return "Sequence"; }
  Status Tick(NodeContext& c) const override;
};

// Tries its children in order until one does not fail.
class Selector final : public Node {
 public:
  std::string_view KindName() const override { return "Selector"; }
  Status Tick(NodeContext& c) const override;
};

class BehaviourTree : public AssetBase, public LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "BehaviourTree";
  std::string_view TypeName() const override { return kTypeName; }
  // Numbers the nodes; an error text for a tree without a root, with more than
  // kMaxNodes nodes, or with a decorator that does not have exactly one child.
  std::string Loaded() override;

  void SetRoot(std::unique_ptr<Node> root) { root_ = std::move(root); }
  const Node* Root() const { return root_.get(); }
  int32_t NodeCount() const { return nodeCount_; }

 private:
  std::unique_ptr<Node> root_;
  int32_t nodeCount_ = 0;
};

// Gives the entity an agent for `tree` (replacing any earlier run state).
void InitAgent(Frame& f, EntityRef agent, AssetRef tree);
// Runs the agent's tree once. Failure for an entity without an agent or whose
// tree is not among the assets.
Status Update(Frame& f, EntityRef agent);

}  // namespace sim::bt
