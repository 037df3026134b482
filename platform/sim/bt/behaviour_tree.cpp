/*
 * Runs behaviour trees whose nodes are shared while each agent's progress lives in its BTAgent
 * component. Loaded numbers the nodes and must accept a tree before it is ticked. Update then
 * finds the agent's state and tree, and ticks from the root down; running flags, cursors and
 * memory carry unfinished work over to the next call.
 */
#include "platform/sim/bt/behaviour_tree.h"

#include "platform/sim/frame.h"

namespace sim::bt {

// The order of these writes fixes the layout of the state, so reading and writing must both follow
// it.
void Serialize(StateStream& s, BTAgent& a) {
  s.Serialize(a.Tree);
  for (int32_t& v : a.Running) s.Serialize(v);
  for (int32_t& v : a.Cursor) s.Serialize(v);
  for (Fixed& v : a.Memory) s.Serialize(v);
}

Status Leaf::Tick(NodeContext& c) const {
  if (!IsRunning(c)) {
    SetRunning(c, true);
    // Cleared before OnEnter, so a value that OnEnter stores survives into OnUpdate, which runs in
    // the same tick.
    Memory(c) = Fixed::Zero;
    OnEnter(c);
  }
  const Status s = OnUpdate(c);
  if (s != Status::Running) SetRunning(c, false);
  return s;
}

Status Decorator::Tick(NodeContext& c) const {
  if (!IsRunning(c)) {
    // The condition is tested only on entry. While the child is running it is not asked again;
    // once the child finishes, the next tick tests it afresh.
    if (!CheckCondition(c)) return Status::Failure;
    SetRunning(c, true);
  }
  // Relies on the exactly-one-child rule that Loaded enforces.
  const Status s = Children().front()->Tick(c);
  if (s != Status::Running) SetRunning(c, false);
  return s;
}

namespace {

// Sequence and selector differ only in which child result moves them on.
Status RunComposite(const Node& node, NodeContext& c, int32_t& cursor, Status goOnWith) {
  const auto& children = node.Children();
  // Resumes at the saved cursor. If children 0 and 1 of a sequence succeed and child 2 is running,
  // the next tick starts at child 2 without repeating the others.
  while (cursor < static_cast<int32_t>(children.size())) {
    const Status s = children[static_cast<size_t>(cursor)]->Tick(c);
    if (s == Status::Running) return s;
    if (s != goOnWith) {
      cursor = 0;
      return s;
    }
    ++cursor;
  }
  cursor = 0;
  // Reached when no child stopped the run, or there are none: an empty sequence succeeds and an
  // empty selector fails.
  return goOnWith;
}

}  // namespace

Status Sequence::Tick(NodeContext& c) const { return RunComposite(*this, c, Cursor(c), Status::Success); }
Status Selector::Tick(NodeContext& c) const { return RunComposite(*this, c, Cursor(c), Status::Failure); }

namespace {

// Numbers the subtree parent first and returns the next free index. A root with children X and Y,
// where X has one child, gets 0, then X 1, its child 2, and Y 3.
int32_t Number(Node& node, int32_t next, std::string& error, auto& setIndex) {
  setIndex(node, next++);
  if (dynamic_cast<const Decorator*>(&node) != nullptr && node.Children().size() != 1)
    error = "decorator " + std::string(node.KindName()) + " has " + std::to_string(node.Children().size()) +
            " children, not one";
  for (const auto& child : node.Children()) next = Number(*child, next, error, setIndex);
  return next;
}

}  // namespace

// An empty result accepts the tree. The node limit is reported only if no decorator error was
// found.
std::string BehaviourTree::Loaded() {
  if (!root_) return "behaviour tree without a root";
  std::string error;
  auto setIndex = [](Node& n, int32_t i) { n.index_ = i; };
  nodeCount_ = Number(*root_, 0, error, setIndex);
  if (error.empty() && nodeCount_ > kMaxNodes)
    error = "behaviour tree of " + std::to_string(nodeCount_) + " nodes; at most " + std::to_string(kMaxNodes);
  return error;
}

void InitAgent(Frame& f, EntityRef agent, AssetRef tree) {
  BTAgent a;
  a.Tree = tree;
  f.Add<BTAgent>(agent, a);
}

Status Update(Frame& f, EntityRef agent) {
  // An agent without the component, or whose tree cannot be used, yields Failure rather than an
  // error.
  BTAgent* state = agent.IsNone() ? nullptr : f.Get<BTAgent>(agent);
  if (state == nullptr) return Status::Failure;
  const auto* tree = f.Assets().Find<BehaviourTree>(state->Tree);
  if (tree == nullptr || tree->Root() == nullptr || tree->NodeCount() > kMaxNodes) return Status::Failure;
  NodeContext c(f, agent, *state);
  return tree->Root()->Tick(c);
}

}  // namespace sim::bt
