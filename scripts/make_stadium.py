#!/usr/bin/env python3
"""Writes the stadium's asset files in content/stadium/ from the decimal layout below.

The game reads only the generated JSON, where every Fixed value is its raw Q48.16
integer (1.0 = 65536); the comments next to them give the decimal value. Edit the
layout here and run `python3 scripts/make_stadium.py`, not the JSON by hand.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "stadium")


def fx(v):
    return int(round(v * 65536))


def v2(x, y):
    return [fx(x), fx(y)]


# Asset ids: one block per kind, so ids never collide when a theme adds assets.
MAP = 7_001_000_001
SIM_CONFIG = 7_001_000_002
FORMATION_LIST = 7_001_000_100
FORMATIONS = {"Defensive": 7_001_000_101, "Balance": 7_001_000_102, "Attacking": 7_001_000_103,
              "PenaltyWall": 7_001_000_111, "PenaltyBox": 7_001_000_112}
DRAG_DISC = 7_001_000_201
DRAG_BALL = 7_001_000_202
CURVE_SHOT = 7_001_000_301

# Pitch x in [-9, 9], y in [-5, 5]; side 0 defends the goal at -x, side 1 the goal at +x.
HALF_LENGTH, HALF_WIDTH = 9.0, 5.0
DISC_RADIUS, DISC_MASS = 0.5, 1.25
BALL_RADIUS, BALL_MASS = 0.35, 0.6
MOUTH_HALF = 1.5          # goal mouth y in [-1.5, 1.5]
GOAL_DEPTH = 1.25         # goal interior x in [9, 10.25]; binary fractions keep the raw edges exact
POST_RADIUS = 0.15
NET_THICKNESS = 0.3
WALL_THICKNESS = 1.0
ZONE_MARGIN = 0.7         # formation zones keep discs this far from the walls and the centre line

LAYERS = {"Default": 0, "Disc": 8, "Ball": 9, "Boarder": 10, "Goal": 11, "Trigger": 12, "SmoothTransition": 13}
COLLIDING = [("Disc", "Disc"), ("Disc", "Ball"), ("Disc", "Boarder"), ("Disc", "Goal"),
             ("Ball", "Boarder"), ("Ball", "Goal"), ("Ball", "Trigger")]


def box(cx, cy, hx, hy):
    return {"Position": v2(cx, cy), "Shape": {"Box": {"HalfExtents": v2(hx, hy)}}}


def circle(cx, cy, r):
    return {"Position": v2(cx, cy), "Shape": {"Circle": {"Radius": fx(r)}}}


def statics():
    out = []
    wall = dict(Tag="Wall", Layer="Boarder", Restitution=fx(0.75))
    post = dict(Tag="GoalPost", Layer="Goal", Restitution=fx(0.7))
    net = dict(Tag="GoalNet", Layer="Goal", Restitution=fx(0.2))
    t = WALL_THICKNESS
    outer_x = HALF_LENGTH + GOAL_DEPTH + NET_THICKNESS
    for name, sy in (("North", 1), ("South", -1)):
        out.append(dict(Name=f"Wall{name}", **wall, **box(0, sy * (HALF_WIDTH + t / 2), outer_x, t / 2)))
    side_net_top = MOUTH_HALF + NET_THICKNESS
    for side, sx in (("West", -1), ("East", 1)):
        end_half = (HALF_WIDTH + t - side_net_top) / 2
        for name, sy in (("North", 1), ("South", -1)):
            out.append(dict(Name=f"Wall{side}{name}", **wall,
                            **box(sx * (HALF_LENGTH + t / 2), sy * (side_net_top + end_half), t / 2, end_half)))
            out.append(dict(Name=f"Post{side}{name}", **post, **circle(sx * HALF_LENGTH, sy * MOUTH_HALF, POST_RADIUS)))
            # The side net stops inside the post so that the post is what a piece meets at the mouth.
            x0, x1 = HALF_LENGTH + POST_RADIUS, outer_x
            out.append(dict(Name=f"Net{side}{name}", **net,
                            **box(sx * (x0 + x1) / 2, sy * (MOUTH_HALF + NET_THICKNESS / 2), (x1 - x0) / 2, NET_THICKNESS / 2)))
        out.append(dict(Name=f"Net{side}Back", **net,
                        **box(sx * (HALF_LENGTH + GOAL_DEPTH + NET_THICKNESS / 2), 0, NET_THICKNESS / 2, side_net_top)))
    return out


def transform(x, y):
    return {"type": "Transform2D", "Position": v2(x, y), "Rotation": 0}


def piece(x, y, radius, mass, layer, restitution, drag):
    return [transform(x, y),
            {"type": "PhysicsBody2D", "Mass": fx(mass), "LinearDrag": fx(0.5), "AngularDrag": fx(0.5),
             "Kinematic": False},
            {"type": "PhysicsCollider2D", "Shape": {"Circle": {"Radius": fx(radius)}}, "Layer": layer,
             "Restitution": fx(restitution), "IsTrigger": False},
            {"type": "CustomDragEffector", "Config": drag}]


def relocation_zones(sx):
    """Five bands over the goal mouth; each offers rows of places in front of the goal,
    the row level with the disc first, then its neighbours, moving into the pitch."""
    spacing = 2 * DISC_RADIUS + 0.1
    x0 = sx * (HALF_LENGTH - DISC_RADIUS - 0.3)  # clear of the goal line and the posts
    bands = [(-HALF_WIDTH, -1.2, [-2.2, -1.1, -3.3]),
             (-1.2, -0.4, [-1.1, 0.0, -2.2]),
             (-0.4, 0.4, [0.0, 1.1, -1.1]),
             (0.4, 1.2, [1.1, 0.0, 2.2]),
             (1.2, HALF_WIDTH, [2.2, 1.1, 3.3])]
    return [{"YRange": v2(lo, hi), "Depth": 5, "Direction": fx(-sx * spacing),
             "RowOrigins": [v2(x0, y) for y in rows]} for lo, hi, rows in bands]


def map_asset():
    entities = []

    def add(name, comps):
        entities.append({"Name": name, "Components": comps})
        return name  # referred to by name; the loader turns it into the map entity id

    ball = add("Ball", piece(0, 0, BALL_RADIUS, BALL_MASS, "Ball", 0.9, DRAG_BALL) + [
        {"type": "Ball"}, {"type": "CurveShotEffector", "Config": CURVE_SHOT}])
    discs = {0: [], 1: []}
    kickoff = [(-7.9, 0), (-5.6, -2.0), (-5.6, 2.0), (-2.5, -1.3), (-2.5, 1.3)]
    for side, sx in ((0, 1), (1, -1)):
        for i, (x, y) in enumerate(kickoff):
            discs[side].append(add(f"Disc{side}.{i}", piece(sx * x, sx * y, DISC_RADIUS, DISC_MASS, "Disc", 0.6,
                                                            DRAG_DISC) + [{"type": "Disc"}]))
    zones, goals, triggers = {}, {}, {}
    for side, sx in ((0, -1), (1, 1)):  # sx: the side of the pitch this side defends
        near, far = sx * (HALF_LENGTH - ZONE_MARGIN), sx * ZONE_MARGIN
        inner = HALF_WIDTH - ZONE_MARGIN
        # Side 1's zone is side 0's turned half a turn, so one formation reads the same for both.
        zones[side] = add(f"FormationZone{side}", [{
            "type": "FormationZone", "Min": v2(near, sx * inner), "Max": v2(far, -sx * inner)}])
        goals[side] = add(f"Goal{side}", [transform(sx * (HALF_LENGTH + GOAL_DEPTH / 2), 0), {
            "type": "Goal", "Extents": v2(GOAL_DEPTH / 2, MOUTH_HALF), "RelocationZones": relocation_zones(sx)}])
        # The trigger starts a ball diameter behind the line: a goal needs the whole ball over it.
        tx0, tx1 = HALF_LENGTH + 0.75, HALF_LENGTH + GOAL_DEPTH  # 0.75: a ball diameter and a little
        triggers[side] = add(f"GoalTrigger{side}", [
            transform(sx * (tx0 + tx1) / 2, 0),
            {"type": "PhysicsCollider2D", "Shape": {"Box": {"HalfExtents": v2((tx1 - tx0) / 2, MOUTH_HALF - POST_RADIUS)}},
             "Layer": "Trigger", "Restitution": 0, "IsTrigger": True},
            {"type": "GoalTrigger", "PlayerOwner": 2 - side}])  # credits the other side: handle = slot + 1
    add("Stadium", [{"type": "Stadium", "BallEntity": ball, "Players": [
        {"DiscEntities": discs[s], "FormationZoneEntity": zones[s], "GoalEntity": goals[s],
         "GoalTriggerEntity": triggers[s]} for s in (0, 1)]}])
    return {"type": "Map", "guid": MAP, "path": "stadium/map", "Entities": entities, "StaticColliders": statics()}


def formation(name, kind, group, positions, ball=(0, 0)):
    return {"type": "Formation", "guid": FORMATIONS[name], "path": f"stadium/formations/{name}",
            "Type": kind, "Group": group, "Positions": [v2(u, v) for u, v in positions], "BallPosition": v2(*ball)}


def formations():
    # (u, v) inside the side's zone: u = 0 at the own goal end, 1 at the centre line.
    # The spot is mirrored through the centre for every second kick, whichever side kicks
    # then: only a spot on the centre line gives both kickers the same kick. The kicker's
    # disc 0 stands in the middle of its zone, 4.5 behind it.
    penalty_spot = (0.0, 0.0)
    out = [
        formation("Defensive", 0, 0, [(0.03, 0.5), (0.22, 0.25), (0.22, 0.75), (0.45, 0.38), (0.45, 0.62)]),
        formation("Balance", 1, 0, [(0.03, 0.5), (0.3, 0.25), (0.3, 0.75), (0.7, 0.35), (0.7, 0.65)]),
        formation("Attacking", 2, 0, [(0.08, 0.5), (0.45, 0.3), (0.45, 0.7), (0.9, 0.2), (0.9, 0.8)]),
        # The wall's keeper (disc 0) stands on the axis; the box's covers one half of the mouth.
        formation("PenaltyWall", 0, 1, [(0.0, 0.5), (0.12, 0.2), (0.12, 0.8), (0.3, 0.25), (0.3, 0.75)], penalty_spot),
        formation("PenaltyBox", 0, 1, [(0.0, 0.62), (0.1, 0.15), (0.1, 0.85), (0.22, 0.3), (0.22, 0.7)], penalty_spot),
    ]
    out.append({"type": "FormationList", "guid": FORMATION_LIST, "path": "stadium/formations/list",
                "Values": [FORMATIONS[n] for n in ("Defensive", "Balance", "Attacking", "PenaltyWall", "PenaltyBox")]})
    return out


def curve(*keys):
    """Keys of (time, value, in tangent, out tangent)."""
    return {"Keys": [[fx(t), fx(v), fx(i), fx(o)] for t, v, i, o in keys]}


def drag(guid, path, lin_mult, lin_min, ang_mult, ang_min):
    def settings(ref, mult, minimum):
        return {"NormalizedDragCurve": curve((0, 1, 0, 0), (1, 1, 0, 0)), "SpeedReference": fx(ref),
                "DragMultiplier": fx(mult), "MinSpeedCorrection": fx(minimum)}
    return {"type": "CustomDragConfig", "guid": guid, "path": path, "Mode": 3, "ResetBodyDragOnAdded": True,
            "LinearSettings": settings(6.0, lin_mult, lin_min), "AngularSettings": settings(10.0, ang_mult, ang_min)}


def configs():
    return [
        drag(DRAG_DISC, "stadium/drag/disc", 1.3, 3.0, 2.0, 3.0),
        drag(DRAG_BALL, "stadium/drag/ball", 1.0, 2.5, 2.0, 3.0),
        {"type": "CurveShotConfigBallWall", "guid": CURVE_SHOT, "path": "stadium/curve_shot",
         "ActivationDistanceToWall": fx(1.0), "ResetTicksOnWallCollision": False,
         "EffectCurve": curve((0, 1, 0, 0), (3, 0, 0, 0)), "ReferenceTickCount": 25, "TickRateOffset": 0,
         "ForceBaseMagnitude": fx(4.0), "AngleFactorCurve": curve((0, 0, 0, 0), (1, 1, 0, 0), (2, 0, 0, 0)),
         "SpeedFactorCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)), "SpeedFactorMinRef": fx(5.0),
         "SpeedFactorMaxRef": fx(20.0), "ForceDecreasingRate": fx(1.0), "GizmosOptions": 0},
    ]


def simulation_config():
    return [
        {"type": "SimulationConfig", "guid": SIM_CONFIG, "path": "stadium/simulation_config",
         # Component pools are this size and never grow: the map's pieces, and one
         # smooth transition per piece; the AI add-on's unused agents get none.
         "Entities": {"Capacity": 64, "Components": [
             {"Type": n, "Capacity": c} for n, c in (
                 ("Transform2D", 16), ("Ball", 1), ("CurveShotEffector", 1), ("CustomDragEffector", 11),
                 ("Disc", 10), ("FormationZone", 2), ("Goal", 2), ("GoalTrigger", 2), ("Grounded", 0),
                 ("SmoothTransition", 11), ("BehaviourTreeAgent", 1), ("AIBlackboardComponent", 0),
                 ("BTAgent", 0), ("CompoundBTAgent", 0), ("GOAPAgent", 0), ("HFSMAgent", 0), ("UTAgent", 0))]},
         "Physics": {"Layers": [{"Name": n, "Index": i} for n, i in LAYERS.items()],
                     "CollidingLayers": [list(p) for p in COLLIDING]},
         "RoundSetupDuration": fx(0.5), "FormationTransition": fx(0.5), "DiscRelocationDuration": fx(0.5),
         "DiscLaunchPower": fx(50), "SmoothTransitionLayer": LAYERS["SmoothTransition"],
         "GoalCelibrationDuration": fx(4), "FoulUIAnimationDuration": 68812,
         # Everything a relocated disc could land on; pieces gliding elsewhere count too.
         "GoalRelocationObstructionLayers": ["Disc", "Ball", "Boarder", "Goal", "SmoothTransition"]},
    ]


def dump(value, indent=0):
    """JSON with short values on one line, so that the files read like a table."""
    flat = json.dumps(value)
    if len(flat) + indent <= 100 or not isinstance(value, (list, dict)):
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(name, assets, note):
    text = dump({"format": 1, "assets": assets})
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f"// Generated by scripts/make_stadium.py - edit the script, not this file.\n// {note}\n")
        f.write(text + "\n")


if __name__ == "__main__":
    write("map.json", [map_asset()], "The stadium map: its entities and static colliders.")
    write("formations.json", formations(), "Formations and the formation list.")
    write("configs.json", configs(), "Custom drag and curve-shot settings.")
    write("simulation.json", simulation_config(), "The simulation settings: physics layers and the game's tuning.")
