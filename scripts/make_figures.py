#!/usr/bin/env python3
"""Writes the players' skeletal figures (content/animations/player_<team>.json).

One figure per team shirt, with the same bones and animations: six celebrations and six
defeats for the result page, three stances for the formation screen and a wave for the
main menu's mascot. Angles are degrees clockwise on screen, y points down; an arm hangs
down at 0, so +180/-180 raise it and +135 lifts the left arm out and up.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def keys(times, values, curve="InOutSine"):
    out = []
    for i, (t, v) in enumerate(zip(times, values)):
        k = {"time": t}
        if isinstance(v, tuple):
            k["x"], k["y"] = v
        else:
            k["value"] = v
        if i + 1 < len(times):
            k["curve"] = curve
        out.append(k)
    return out


def rot(times, values, curve="InOutSine"):
    return {"rotate": keys(times, values, curve)}


def move(times, values, curve="InOutSine"):
    return {"translate": keys(times, values, curve)}


def scale(times, values, curve="InOutSine"):
    return {"scale": keys(times, values, curve)}


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def anim(duration, **bones):
    return {"duration": duration, "bones": bones}


def loop(*values):
    """Values spread evenly over a loop of one second per step, back to the first."""
    vals = list(values) + [values[0]]
    step = 1.0 / (len(vals) - 1)
    return [round(i * step, 3) for i in range(len(vals))], vals


def timed(duration, *values):
    t, v = loop(*values)
    return [round(x * duration, 3) for x in t], v


def animations():
    a = {}
    # Celebrations.
    t, up = timed(0.8, (0, 0), (0, -60))
    a["celebration1"] = anim(0.8, root=move(t, up, "OutQuad"),
                             arm_l=rot(*timed(0.8, 150, 175)), arm_r=rot(*timed(0.8, -150, -175)),
                             leg_l=rot(*timed(0.8, 0, 12)), leg_r=rot(*timed(0.8, 0, -12)))
    a["celebration2"] = anim(1.2, hips=rot([0, 1.2], [0, 360], "Linear"),
                             arm_l=rot(*timed(1.2, 90, 100)), arm_r=rot(*timed(1.2, -90, -100)))
    a["celebration3"] = anim(0.6, arm_r=rot(*timed(0.6, -170, -120)), arm_l=rot(*timed(0.6, 20, 30)),
                             body=rot(*timed(0.6, 0, -6)), head=rot(*timed(0.6, 0, 8)))
    a["celebration4"] = anim(1.0, hips=merge(move(*timed(1.0, (-20, 0), (20, 0))), rot(*timed(1.0, -8, 8))),
                             arm_l=rot(*timed(1.0, 60, 140)), arm_r=rot(*timed(1.0, -140, -60)),
                             head=rot(*timed(1.0, 10, -10)))
    a["celebration5"] = anim(1.4, arm_l=rot(*timed(1.4, 110, 125)), arm_r=rot(*timed(1.4, -110, -125)),
                             body=merge(rot(*timed(1.4, -10, 10)), scale(*timed(1.4, (1, 1), (1.05, 0.97)))),
                             head=rot(*timed(1.4, 12, -12)))
    a["celebration6"] = anim(1.0, root=move(*timed(1.0, (0, 30), (0, 20))),
                             leg_l=rot(*timed(1.0, 80, 75)), leg_r=rot(*timed(1.0, -20, -25)),
                             arm_l=rot(*timed(1.0, 160, 180)), arm_r=rot(*timed(1.0, -160, -180)),
                             head=rot(*timed(1.0, -10, -14)))
    # Defeats.
    a["defeat1"] = anim(2.0, head=merge(move(*timed(2.0, (0, 10), (0, 12))), rot(*timed(2.0, 18, 22))),
                        body=scale(*timed(2.0, (1, 0.95), (1, 0.93))), arm_l=rot(*timed(2.0, 4, 6)),
                        arm_r=rot(*timed(2.0, -4, -6)))
    a["defeat2"] = anim(1.6, arm_l=rot(*timed(1.6, 160, 150)), arm_r=rot(*timed(1.6, -160, -150)),
                        head=rot(*timed(1.6, -14, -18)), body=rot(*timed(1.6, -3, 3)))
    a["defeat3"] = anim(0.9, head=rot(*timed(0.9, -15, 15)), arm_l=rot(*timed(0.9, 8, 8)),
                        arm_r=rot(*timed(0.9, -8, -8)))
    a["defeat4"] = anim(2.0, root=move(*timed(2.0, (0, 38), (0, 40))), leg_l=rot(*timed(2.0, 85, 85)),
                        leg_r=rot(*timed(2.0, -85, -85)), head=rot(*timed(2.0, 25, 30)),
                        arm_l=rot(*timed(2.0, 20, 22)), arm_r=rot(*timed(2.0, -20, -22)))
    a["defeat5"] = anim(2.4, body=merge(rot(*timed(2.4, 6, -6)), scale(*timed(2.4, (1, 0.94), (1, 0.96)))),
                        head=rot(*timed(2.4, 20, 12)))
    a["defeat6"] = anim(1.0, leg_r=rot(*timed(1.0, 0, -45)), arm_l=rot(*timed(1.0, 10, 25)),
                        arm_r=rot(*timed(1.0, -10, -25)), head=rot(*timed(1.0, 15, 20)))
    # Formation stances and the mascot's wave.
    a["stance1"] = anim(1.6, hips=move(*timed(1.6, (0, 0), (0, 6))), arm_l=rot(*timed(1.6, 25, 30)),
                        arm_r=rot(*timed(1.6, -25, -30)), leg_l=rot(*timed(1.6, 10, 12)), leg_r=rot(*timed(1.6, -10, -12)))
    a["stance2"] = anim(2.0, arm_l=rot(*timed(2.0, -40, -45)), arm_r=rot(*timed(2.0, 40, 45)),
                        head=rot(*timed(2.0, -5, 5)))
    a["stance3"] = anim(0.7, root=move(*timed(0.7, (0, 0), (0, -14)), "OutQuad"), arm_l=rot(*timed(0.7, 30, 50)),
                        arm_r=rot(*timed(0.7, -30, -50)))
    a["wave"] = anim(1.2, arm_r=rot(*timed(1.2, -150, -110)), arm_l=rot(*timed(1.2, 8, 12)),
                     head=rot(*timed(1.2, -6, 6)))
    return a


def figure(team):
    return {
        "size": [260, 380],
        "bones": [
            {"name": "root"},
            {"name": "hips", "parent": "root", "y": 60},
            {"name": "leg_l", "parent": "hips", "x": -18, "y": 0},
            {"name": "leg_r", "parent": "hips", "x": 18, "y": 0},
            {"name": "body", "parent": "hips", "y": -10},
            {"name": "head", "parent": "body", "y": -130},
            {"name": "arm_l", "parent": "body", "x": -42, "y": -95},
            {"name": "arm_r", "parent": "body", "x": 42, "y": -95},
        ],
        "slots": [
            {"name": "leg_l", "bone": "leg_l", "sprite": f"player_leg_{team}", "y": 42, "width": 28, "height": 90},
            {"name": "leg_r", "bone": "leg_r", "sprite": f"player_leg_{team}", "y": 42, "width": 28, "height": 90},
            {"name": "arm_l", "bone": "arm_l", "sprite": f"player_arm_{team}", "y": 36, "width": 24, "height": 80},
            {"name": "body", "bone": "body", "sprite": f"player_shirt_{team}", "y": -55, "width": 84, "height": 115},
            {"name": "head", "bone": "head", "sprite": "referee_head", "y": -26, "width": 62, "height": 62},
            {"name": "arm_r", "bone": "arm_r", "sprite": f"player_arm_{team}", "y": 36, "width": 24, "height": 80},
        ],
        "animations": animations(),
    }


def main():
    for team in ("blue", "red"):
        path = os.path.join(ROOT, "animations", f"player_{team}.json")
        with open(path, "w") as f:
            json.dump(figure(team), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
