/*
 * Turns JSON text into a checked tutorial graph, or refuses it with a reason. Load finds the file
 * by name and passes its text to Parse, which reads the nodes one by one through ReadNode and then
 * checks the links between them in a second pass. A graph that Parse returns therefore has at
 * least one node, no id twice, and a start and links that lead to nodes it holds. Find and
 * CallNames then read it without changing it.
 */
#include "platform/engine/tutorial/tutorial_graph.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/ui/layout_loader.h"

namespace engine::tutorial {
namespace {

using Json = nlohmann::json;

// An unknown name gives no kind instead of a default, so a misspelt type is refused and not run as
// a step.
std::optional<GraphNode::Kind> KindNamed(const std::string& name) {
  if (name == "step") return GraphNode::Kind::Step;
  if (name == "event") return GraphNode::Kind::Event;
  if (name == "end") return GraphNode::Kind::End;
  return std::nullopt;
}

// One node; empty on success, else why not.
std::string ReadNode(const Json& j, GraphNode& node) {
  // Checks what a node can tell by itself; whether the ids it names exist is left to Parse, which
  // knows the other nodes.
  if (!j.is_object()) return "a node is not an object";
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty()) return "a node has no id";
  // Read before the other fields, so that the messages below can name the node.
  node.id = j["id"].get<std::string>();
  const std::string where = "node '" + node.id + "': ";
  // A node without a type is a step.
  const auto kind = KindNamed(j.value("type", std::string("step")));
  if (!kind) return where + "unknown type \"" + j.value("type", std::string()) + "\"";
  node.kind = *kind;
  node.save = j.value("save", false);
  if (auto t = j.find("text"); t != j.end()) {
    if (!t->is_string()) return where + "the text is not a string";
    node.text = t->get<std::string>();
  }
  if (auto d = j.find("delay"); d != j.end()) {
    // Both ends are allowed: 0 and 600 pass, -1 does not. The type is tested first because reading
    // a string as a double would throw.
    if (!d->is_number() || d->get<double>() < 0 || d->get<double>() > 600) return where + "the delay is not 0 to 600 seconds";
    node.delay = d->get<double>();
  }
  if (auto c = j.find("calls"); c != j.end()) {
    if (!c->is_array()) return where + "the calls are not a list";
    for (const Json& call : *c) {
      // The order counts: the first element may be looked at only once the call is known to be an
      // array that is not empty.
      if (!call.is_array() || call.empty() || !call[0].is_string()) return where + "a call is not [\"Name\", args...]";
      GraphCall gc;
      gc.name = call[0].get<std::string>();
      // Starts as an empty array, not null, so an operation gets a list even without arguments:
      // ["Show"] gives [] and ["Show", "two"] gives ["two"].
      gc.args = Json::array();
      for (size_t i = 1; i < call.size(); ++i) gc.args.push_back(call[i]);
      node.calls.push_back(std::move(gc));
    }
  }
  if (auto n = j.find("next"); n != j.end()) {
    if (!n->is_string()) return where + "next is not a node id";
    node.next = n->get<std::string>();
  }
  if (auto on = j.find("on"); on != j.end()) {
    if (!on->is_object()) return where + "on is not an object of event -> node";
    for (auto it = on->begin(); it != on->end(); ++it) {
      if (!it.value().is_string()) return where + "the target of event \"" + it.key() + "\" is not a node id";
      node.on[it.key()] = it.value().get<std::string>();
    }
  }
  // Comes after the fields are read, because which of them are needed or refused depends on the
  // kind.
  switch (node.kind) {
    case GraphNode::Kind::Step:
      if (node.next.empty()) return where + "a step needs a next node";
      if (!node.on.empty()) return where + "a step waits for no event (use an event node)";
      break;
    case GraphNode::Kind::Event:
      if (node.on.empty()) return where + "an event node waits for at least one event";
      if (!node.calls.empty() || node.text) return where + "an event node has no text and no calls";
      break;
    case GraphNode::Kind::End:
      if (!node.next.empty() || !node.on.empty()) return where + "an end node leads nowhere";
      break;
  }
  return {};
}

}  // namespace

// The error pointer may be null. It is written only when the graph is refused; on success the
// caller's string stays as it was.
std::shared_ptr<const TutorialGraph> TutorialGraph::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<const TutorialGraph> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // With the last argument false, bad JSON gives a discarded value instead of an exception, which
  // the next line turns into a reason.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("the graph is not a JSON object");
  auto graph = std::make_shared<TutorialGraph>();
  graph->name_ = j.value("name", std::string());
  const auto nodes = j.find("nodes");
  if (nodes == j.end() || !nodes->is_array() || nodes->empty()) return fail("the graph has no nodes");
  std::set<std::string> ids;
  for (const Json& n : *nodes) {
    GraphNode node;
    if (std::string why = ReadNode(n, node); !why.empty()) return fail(why);
    // insert reports false when the id is already in the set. Ids must differ because Find returns
    // the first match, and a second node of that id could not be reached.
    if (!ids.insert(node.id).second) return fail("node '" + node.id + "' is there twice");
    graph->nodes_.push_back(std::move(node));
  }
  // Without "start" the first node is the start; front() relies on the check above that the list
  // is not empty.
  graph->start_ = j.value("start", graph->nodes_.front().id);
  if (!ids.contains(graph->start_)) return fail("the start node '" + graph->start_ + "' does not exist");
  // Needs the full set of ids, since a node may lead to one further down the list. Links back are
  // allowed too, even to the node itself.
  for (const GraphNode& node : graph->nodes_) {
    // An empty next gets through here because ReadNode has already refused it for steps.
    if (!node.next.empty() && !ids.contains(node.next))
      return fail("node '" + node.id + "': next node '" + node.next + "' does not exist");
    for (const auto& [event, target] : node.on)
      if (!ids.contains(target))
        return fail("node '" + node.id + "': event \"" + event + "\" leads to '" + target + "', which does not exist");
  }
  return graph;
}

std::shared_ptr<const TutorialGraph> TutorialGraph::Load(std::string_view name, std::string* error) {
  // A name is a plain file name: no way out of the tutorial folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.starts_with('.')) {
    if (error) *error = "not a graph name: \"" + std::string(name) + "\"";
    return nullptr;
  }
  const auto path = engine::ui::ContentDir() / "tutorial" / (std::string(name) + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Parse writes its reason here first, so that the file's path can be put in front of it.
  std::string why;
  auto graph = Parse(text.str(), &why);
  if (!graph && error) *error = path.string() + ": " + why;
  return graph;
}

// Looks through the nodes in order; null when the id is not there. The pointer leads into this
// graph, so it is good only as long as the graph is kept.
const GraphNode* TutorialGraph::Find(std::string_view id) const {
  for (const GraphNode& n : nodes_)
    if (n.id == id) return &n;
  return nullptr;
}

// The set drops repeats and sorts, so the names come in alphabetical order, not the order of the
// calls: Show, Fly, Show gives Fly, Show.
std::vector<std::string> TutorialGraph::CallNames() const {
  std::set<std::string> names;
  for (const GraphNode& n : nodes_)
    for (const GraphCall& c : n.calls) names.insert(c.name);
  return {names.begin(), names.end()};
}

}  // namespace engine::tutorial
