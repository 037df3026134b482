#pragma once
// The engine's own signals. A system handles a signal by implementing its
// interface; Frame::Signal dispatches to the handlers in system order, testing
// each one for being enabled in hierarchy just before it is called.

#include "platform/sim/types.h"

namespace sim {

class Frame;

struct ISignalOnPlayerDataSet {
  virtual ~ISignalOnPlayerDataSet() = default;
  virtual void OnPlayerDataSet(Frame& f, PlayerRef player) = 0;
};

struct ISignalOnMapChanged {
  virtual ~ISignalOnMapChanged() = default;
  virtual void OnMapChanged(Frame& f, AssetRef previousMap) = 0;
};

// Called after the component is stored; component points at the stored copy.
template <class T>
struct ISignalOnComponentAdded {
  virtual ~ISignalOnComponentAdded() = default;
  virtual void OnAdded(Frame& f, EntityRef entity, T* component) = 0;
};

// Called while the component is still on the entity and readable.
template <class T>
struct ISignalOnComponentRemoved {
  virtual ~ISignalOnComponentRemoved() = default;
  virtual void OnRemoved(Frame& f, EntityRef entity, T* component) = 0;
};

}  // namespace sim
