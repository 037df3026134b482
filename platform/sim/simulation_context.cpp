/*
 * Builds the shared description of a simulation and answers lookups in it. The constructor walks
 * the system tree depth first and gives each system a runtime index; all_, parent_ and updates_
 * are parallel lists under that index. HandlersFor builds a signal's handler list from all_ on
 * first request, publishes it for reads without the lock and keeps it as long as the context
 * lives.
 */
#include "platform/sim/simulation_context.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/log/log.h"
#include "platform/sim/input.h"

namespace sim {

SimulationContext::SimulationContext(SimulationSetup setup) : setup_(std::move(setup)) {
  if (setup_.Session.PlayerCount < 0 || setup_.Session.PlayerCount > kMaxPlayers) {
    throw std::invalid_argument("PlayerCount " + std::to_string(setup_.Session.PlayerCount) + " is above " +
                                std::to_string(kMaxPlayers));
  }
  if (!setup_.SimulationConfig) setup_.SimulationConfig = std::make_shared<SimulationConfigBase>();
  commands_ = std::make_unique<CommandRegistry>(std::move(setup_.Commands));
  assets_ = setup_.Assets ? setup_.Assets : std::make_shared<AssetDatabase>();
  std::function<void(SystemBase*, SystemGroup*)> add = [&](SystemBase* s, SystemGroup* parent) {
    s->runtimeIndex_ = static_cast<int>(all_.size());
    s->parent_ = parent;
    all_.push_back(s);
    parent_.push_back(parent ? parent->RuntimeIndex() : -1);
    const SystemKind kind = s->Kind();
    updates_.push_back(kind != SystemKind::Group && kind != SystemKind::Signal ? 1 : 0);
    byType_.emplace(std::type_index(typeid(*s)), s->RuntimeIndex());  // the first of a type wins
    // The group already has its index here, so its children can record it in parent_. A group at
    // index 3 has its first child at 4.
    if (auto* group = dynamic_cast<SystemGroup*>(s)) {
      for (const auto& child : group->Children()) add(child.get(), group);
    }
  };
  for (const auto& root : setup_.Systems) {
    roots_.push_back(root.get());
    add(root.get(), nullptr);
  }
  if (all_.size() > kMaxSystems) {
    throw std::invalid_argument(std::to_string(all_.size()) + " systems are more than " + std::to_string(kMaxSystems));
  }
}

SimulationContext::~SimulationContext() = default;

int SimulationContext::IndexOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? -1 : it->second;
}

int SimulationContext::NextSignalId() {
  static std::atomic<int> next{0};
  return next++;
}

const std::vector<SimulationContext::Handler>& SimulationContext::HandlersFor(
    int id, const std::function<void*(SystemBase*)>& cast) const {
  std::lock_guard lock(signalMutex_);
  // Looks again under the lock, since another thread may have built the list after Handlers found
  // the entry empty.
  if (id < kMaxSignalTypes) {
    if (const auto* list = signals_[static_cast<size_t>(id)].load(std::memory_order_acquire)) return *list;
  }
  auto list = std::make_unique<std::vector<Handler>>();
  for (SystemBase* s : all_) {
    // With multiple inheritance the interface pointer can differ from s, so the handler keeps
    // both.
    if (void* target = cast(s)) list->push_back({s, target});
  }
  const std::vector<Handler>* raw = list.get();
  signalStore_.push_back(std::move(list));
  if (id < kMaxSignalTypes) {
    // The release store pairs with the acquire loads: a thread that sees the pointer also sees the
    // filled list.
    signals_[static_cast<size_t>(id)].store(raw, std::memory_order_release);
  } else {
    dflog::Error("Signal type " + std::to_string(id) + " is past the cache of " + std::to_string(kMaxSignalTypes));
  }
  return *raw;
}

}  // namespace sim
