#pragma once
// A tutorial graph: the flow of a guided tour as data (content/tutorial/<name>.json).
// Step nodes show a dialogue text and call the client's operations by name; event
// nodes wait until an event of a given name arrives and go where it says; an end node
// finishes the flow. A node marked "save" is where a save point resumes later.
//
//   {"name": "first_match", "start": "hello", "nodes": [
//     {"id": "hello", "type": "step", "save": true, "text": "Hi!",
//      "calls": [["ShowDialogue", true], ["ActiveMask", "Next"]], "next": "wait"},
//     {"id": "wait", "type": "event", "on": {"next": "done"}},
//     {"id": "done", "type": "end"}]}
//
// A step may wait "delay" seconds after its calls before it goes on to "next".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::tutorial {

struct GraphCall {
  std::string name;
  nlohmann::json args = nlohmann::json::array();  // the arguments in order
};

struct GraphNode {
  enum class Kind { Step, Event, End };
  std::string id;
  Kind kind = Kind::Step;
  bool save = false;
  std::optional<std::string> text;  // a step's dialogue text ("" clears it; none: it keeps what it shows)
  std::vector<GraphCall> calls;
  double delay = 0;
  std::string next;                       // a step's next node
  std::map<std::string, std::string> on;  // an event node: event name -> next node
};

class TutorialGraph {
 public:
  // A graph from its JSON text; null with `error` ("node 'x': ...") when it is not well formed:
  // every node needs a unique id, every next and target an existing node, the start one too.
  static std::shared_ptr<const TutorialGraph> Parse(std::string_view text, std::string* error);
  // content/tutorial/<name>.json under the content folder.
  static std::shared_ptr<const TutorialGraph> Load(std::string_view name, std::string* error);

  const std::string& Name() const { return name_; }
  const std::string& Start() const { return start_; }
  const GraphNode* Find(std::string_view id) const;
  const std::vector<GraphNode>& Nodes() const { return nodes_; }
  // Every call name the graph uses, for checking them against the operations bound.
  std::vector<std::string> CallNames() const;

 private:
  std::string name_;
  std::string start_;
  std::vector<GraphNode> nodes_;
};

}  // namespace engine::tutorial
