/*
 * Brings the engine's types into the global namespace, so game code can write Fixed or Frame
 * without the sim prefix. SystemMainThreadFilter is an alias template that passes its component
 * types on unchanged.
 */
#pragma once
// The engine's types under the names the game's code uses.

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/input.h"
#include "platform/sim/system.h"
#include "platform/sim/types.h"

using sim::Bool32;
using sim::DiscLaunchInput;
using sim::EntityRef;
using sim::Fixed;
using sim::FixedVector2;
using sim::Frame;
using sim::Input;
using sim::ListRef;
using sim::PlayerRef;
using sim::SystemBase;
using sim::SystemGroup;
using sim::SystemMainThread;
using sim::SystemSignalsOnly;
template <class... Ts>
using SystemMainThreadFilter = sim::SystemMainThreadFilter<Ts...>;
