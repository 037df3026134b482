#pragma once
// Runs a tutorial graph on the main loop and remembers the step reached. The client
// binds its operations by name (a step's calls go to them) and hands the graph its
// events by name; a step's text goes to the dialogue sink. The node of the last
// step marked "save" is stored (in the stored settings, under "tutorial_graph.<name>"),
// so a reactivated save point (a new scene, a new start) resumes there; a finished
// graph stays finished.
//
// Events are handled in the order they come; one raised by a call of a step is
// handled once that step is done. An event that the current node does not wait for
// is dropped.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/tutorial/tutorial_graph.h"

namespace engine::tutorial {

class SavePoint : public Component {
 public:
  // An operation a step calls: the call's arguments in; empty on success, else why not.
  using Operation = std::function<std::string(const nlohmann::json& args)>;

  // The graph to run (content/tutorial/<graphName>.json) when none is given directly.
  std::string graphName;

  void SetGraph(std::shared_ptr<const TutorialGraph> graph);
  const TutorialGraph* Graph() const { return graph_.get(); }
  void Bind(std::string name, Operation operation);
  // Every call name of the graph that no operation answers (checked when it starts).
  std::vector<std::string> UnboundCalls() const;

  // Resumes at the stored step (or the start) and runs from there.
  void Reactivate();
  // Forgets the stored step: the next Reactivate starts from the beginning.
  void Forget();
  void TriggerEvent(std::string_view eventName);

  // The node the graph is at, or null before it runs.
  const GraphNode* Current() const;
  bool Finished() const;
  // What a step says: raised with the text of each step that has one ("" to clear it).
  Event<const std::string&> onDialogue;
  // Raised on entering each node (logs and tests).
  Event<const GraphNode&> onNode;

  std::string StoreKey() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EnsureGraph();
  void Enter(const std::string& id);
  void Pump();
  void Run(const GraphNode& node);

  std::shared_ptr<const TutorialGraph> graph_;
  std::map<std::string, Operation, std::less<>> operations_;
  std::string current_;
  std::deque<std::string> events_;
  std::optional<std::string> pendingEnter_;
  bool pumping_ = false;
  double waitLeft_ = -1;  // a step's delay still to run, seconds of game time
};

}  // namespace engine::tutorial
