#pragma once
// The main loop's record of one started routine (internal to the engine).

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Component;

struct RoutineEntry {
  RoutineId id = 0;
  Ref<Component> owner;
  Routine top;
  Routine::Handle current;  // innermost running routine of the chain
  RoutineWait wait;
  bool stopped = false;
  bool running = false;
};

}  // namespace engine
