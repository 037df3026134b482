#pragma once
// A system type that the rules switch on and off by a value (a phase, a mode).

#include <typeindex>

#include "simulation/state/sim_types.h"

namespace rules {

struct SystemSwitch {
  std::type_index Type;
  void (*Enable)(Frame&);
  void (*Disable)(Frame&);
};

template <class T>
SystemSwitch SwitchOf() {
  return {typeid(T), [](Frame& f) { f.SystemEnable<T>(); }, [](Frame& f) { f.SystemDisable<T>(); }};
}

}  // namespace rules
