#pragma once
// The map asset: the entity prototypes that the prototype system turns into
// entities, and the static colliders of the stadium (walls, posts, nets).
// A prototype refers to another entity of the same map by its map entity id:
// index in Entities plus one, 0 for none.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/assets.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/fixed_vector.h"

namespace sim {

using MapEntityId = int32_t;

// The values a map's author set for one component of one entity.
class ComponentPrototype {
 public:
  virtual ~ComponentPrototype() = default;
  virtual std::string_view ComponentName() const = 0;
  // Checks the prototype's references to other assets once the load is in.
  virtual std::string Link(const AssetDatabase& /*database*/) const { return {}; }
};

struct EntityPrototype {
  std::string Name;
  std::vector<std::unique_ptr<ComponentPrototype>> Components;

  template <class T>
  const T* Find() const {
    for (const auto& c : Components) {
      if (const auto* t = dynamic_cast<const T*>(c.get())) return t;
    }
    return nullptr;
  }
};

// A collider shape centred on its owner's position.
struct ShapeDesc {
  enum class Kind { Circle, Box };
  Kind Type = Kind::Circle;
  Fixed Radius;              // circles
  FixedVector2 HalfExtents;  // boxes, axis-aligned
};

struct StaticColliderDesc {
  std::string Name;
  std::string Tag;
  std::string Layer;  // a layer name of the simulation settings
  FixedVector2 Position;
  ShapeDesc Shape;
  Fixed Restitution;
};

class Map : public MapAsset, public LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "Map";
  std::string_view TypeName() const override { return kTypeName; }
  // The first component whose references do not resolve, named with its entity.
  std::string Link(const AssetDatabase& database) const override;

  std::vector<EntityPrototype> Entities;
  std::vector<StaticColliderDesc> StaticColliders;
};

// Engine components a map can place.
struct Transform2DPrototype : ComponentPrototype {
  static constexpr std::string_view kName = "Transform2D";
  std::string_view ComponentName() const override { return kName; }
  FixedVector2 Position;
  Fixed Rotation;  // radians
};

struct PhysicsBody2DPrototype : ComponentPrototype {
  static constexpr std::string_view kName = "PhysicsBody2D";
  std::string_view ComponentName() const override { return kName; }
  Fixed Mass = Fixed::One;
  Fixed LinearDrag;
  Fixed AngularDrag;
  bool Kinematic = false;
};

// The collider of an entity: the shape of its body, or, without a body, a
// static collider owned by the entity (the goal triggers).
struct PhysicsCollider2DPrototype : ComponentPrototype {
  static constexpr std::string_view kName = "PhysicsCollider2D";
  std::string_view ComponentName() const override { return kName; }
  ShapeDesc Shape;
  std::string Layer;
  Fixed Restitution;
  bool IsTrigger = false;
};

}  // namespace sim
