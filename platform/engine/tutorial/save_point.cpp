/*
 * Walks a tutorial graph node by node. Reactivate, TriggerEvent and Update only note what should
 * happen next and then call Pump, whose loop enters nodes and hands out queued events. A step
 * leaves its successor in pendingEnter_ instead of entering it, so a chain of steps is a loop and
 * not a recursion. waitLeft_ is negative when no delay runs; from 0 up it holds the events back.
 * Nothing here takes a lock, so the calls belong on one thread.
 */
#include "platform/engine/tutorial/save_point.h"

#include "platform/engine/runtime.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

namespace engine::tutorial {

// Drops the state of the run but keeps the bound operations and the stored step. Nothing runs
// until Reactivate.
void SavePoint::SetGraph(std::shared_ptr<const TutorialGraph> graph) {
  graph_ = std::move(graph);
  current_.clear();
  events_.clear();
  pendingEnter_.reset();
  waitLeft_ = -1;
}

void SavePoint::Bind(std::string name, Operation operation) { operations_[std::move(name)] = std::move(operation); }

std::vector<std::string> SavePoint::UnboundCalls() const {
  std::vector<std::string> out;
  if (!graph_) return out;
  for (const std::string& name : graph_->CallNames())
    if (!operations_.contains(name)) out.push_back(name);
  return out;
}

std::string SavePoint::StoreKey() const { return "tutorial_graph." + (graph_ ? graph_->Name() : graphName); }

void SavePoint::Awake() { EnsureGraph(); }

// A graph given through SetGraph wins over graphName. After a failed load graph_ stays null, so
// the next Reactivate tries again.
void SavePoint::EnsureGraph() {
  if (graph_ || graphName.empty()) return;
  std::string error;
  graph_ = TutorialGraph::Load(graphName, &error);
  if (!graph_) dflog::Error("tutorial graph not loaded: " + error);
}

void SavePoint::Reactivate() {
  EnsureGraph();
  if (!graph_) return;
  for (const std::string& name : UnboundCalls())
    dflog::Error("tutorial graph " + graph_->Name() + " calls " + name + ", which nothing answers");
  std::string at = StoredSettings::Default().GetString(StoreKey());
  // A stored id can be missing from the graph when its content has changed since; the run then
  // begins at the start node.
  if (at.empty() || !graph_->Find(at)) at = graph_->Start();
  events_.clear();
  waitLeft_ = -1;
  pendingEnter_ = at;
  Pump();
}

// The run in progress keeps its current node, and entering another saved node stores a step again.
void SavePoint::Forget() {
  StoredSettings::Default().DeleteKey(StoreKey());
  StoredSettings::Default().Save();
}

const GraphNode* SavePoint::Current() const { return graph_ && !current_.empty() ? graph_->Find(current_) : nullptr; }

bool SavePoint::Finished() const {
  const GraphNode* n = Current();
  return n && n->kind == GraphNode::Kind::End;
}

void SavePoint::TriggerEvent(std::string_view eventName) {
  events_.emplace_back(eventName);
  Pump();
}

// A call made while the loop runs returns at once and leaves its event in the queue for the outer
// loop. A pending node goes before events: an event raised by a step's call therefore meets the
// node after that step.
void SavePoint::Pump() {
  if (pumping_ || !graph_) return;
  pumping_ = true;
  while (pendingEnter_ || (!events_.empty() && waitLeft_ < 0)) {
    if (pendingEnter_) {
      const std::string id = std::move(*pendingEnter_);
      // Moving the string out leaves the optional set, so it needs the reset, and before Enter,
      // which may set the next id.
      pendingEnter_.reset();
      Enter(id);
      continue;
    }
    const std::string event = std::move(events_.front());
    events_.pop_front();
    const GraphNode* node = Current();
    if (!node || node->kind != GraphNode::Kind::Event) continue;
    if (auto it = node->on.find(event); it != node->on.end()) pendingEnter_ = it->second;
  }
  // Events that came while a step waits out its delay are not for that step.
  if (waitLeft_ >= 0) events_.clear();
  pumping_ = false;
}

void SavePoint::Enter(const std::string& id) {
  const GraphNode* node = graph_->Find(id);
  if (!node) return;
  current_ = id;
  // Stored before the step's calls run, so a restart in the middle repeats the whole step. An end
  // node is stored even without "save", which keeps a finished graph finished.
  if (node->save || node->kind == GraphNode::Kind::End) {
    StoredSettings::Default().SetString(StoreKey(), id);
    StoredSettings::Default().Save();
  }
  dflog::Info("tutorial " + graph_->Name() + ": " + id);
  onNode.Invoke(*node);
  if (node->kind == GraphNode::Kind::Step) Run(*node);
}

void SavePoint::Run(const GraphNode& node) {
  if (node.text) onDialogue.Invoke(*node.text);
  for (const GraphCall& call : node.calls) {
    auto it = operations_.find(call.name);
    if (it == operations_.end()) {
      dflog::Error("tutorial " + graph_->Name() + " node " + node.id + ": nothing answers " + call.name);
      // A call that is unbound or fails is logged and the rest still run, so the tutorial does not
      // get stuck on it.
      continue;
    }
    if (std::string why = it->second(call.args); !why.empty())
      dflog::Error("tutorial " + graph_->Name() + " node " + node.id + ": " + call.name + ": " + why);
  }
  // A call may have moved the graph on (or swapped it): only the step still current goes on.
  if (current_ != node.id) return;
  if (node.delay > 0) {
    waitLeft_ = node.delay;
    return;
  }
  pendingEnter_ = node.next;
}

void SavePoint::Update() {
  if (waitLeft_ < 0) return;
  waitLeft_ -= Time::DeltaTime();
  // Zero still counts as waiting: a delay of 1 at 0.25 a frame goes 0.75, 0.5, 0.25, 0, -0.25 and
  // ends on the fifth frame.
  if (waitLeft_ >= 0) return;
  const GraphNode* node = Current();
  if (node && node->kind == GraphNode::Kind::Step) pendingEnter_ = node->next;
  Pump();
}

}  // namespace engine::tutorial
