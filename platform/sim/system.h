#pragma once
// Systems: the rules the frame runs, one instance per type, in one fixed list.
// Four kinds: step systems (an update every step while enabled), signal systems
// (hooks and signal handlers only), entity systems (an update per entity that
// has a set of components, in entity order) and groups (ordered children).
// Whether a system is enabled lives in the frame, never in the system object.

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/types.h"

namespace sim {

class Frame;
class SystemGroup;

enum class SystemKind { Step, Signal, Entity, Group };

class SystemBase {
 public:
  explicit SystemBase(bool startEnabled = true) : startEnabled_(startEnabled) {}
  virtual ~SystemBase() = default;
  SystemBase(const SystemBase&) = delete;
  SystemBase& operator=(const SystemBase&) = delete;

  virtual SystemKind Kind() const = 0;
  // The type's name (used in log lines); defaults to the demangled class name.
  virtual std::string Name() const;

  virtual void OnInit(Frame&) {}
  virtual void OnEnabled(Frame&) {}
  virtual void OnDisabled(Frame&) {}
  // Runs once per step while the system is enabled in hierarchy (not for signal systems).
  virtual void Update(Frame&) {}

  bool StartEnabled() const { return startEnabled_; }
  // Position in the flattened list of all systems; -1 until the list is built.
  int RuntimeIndex() const { return runtimeIndex_; }
  const SystemGroup* Parent() const { return parent_; }

 private:
  friend class SimulationContext;
  bool startEnabled_;
  int runtimeIndex_ = -1;
  SystemGroup* parent_ = nullptr;
};

class SystemMainThread : public SystemBase {
 public:
  using SystemBase::SystemBase;
  SystemKind Kind() const override { return SystemKind::Step; }
  void Update(Frame& f) override = 0;
};

class SystemSignalsOnly : public SystemBase {
 public:
  using SystemBase::SystemBase;
  SystemKind Kind() const override { return SystemKind::Signal; }
};

class SystemGroup : public SystemBase {
 public:
  SystemGroup(std::string name, std::vector<std::unique_ptr<SystemBase>> children, bool startEnabled = true);
  SystemKind Kind() const override { return SystemKind::Group; }
  std::string Name() const override { return name_; }
  const std::vector<std::unique_ptr<SystemBase>>& Children() const { return children_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<SystemBase>> children_;
};

std::string DemangledName(const char* mangled);

}  // namespace sim
