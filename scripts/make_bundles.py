#!/usr/bin/env python3
"""Makes the downloadable asset bundles and their catalogue from content/.

    python3 scripts/make_bundles.py [CONTENT_DIR] [OUT_DIR] [DRAW_ART]

OUT_DIR (build/assets by default) receives catalog.json and one zip archive per
bundle. Each theme of content/themes/themes.json becomes a sprite atlas named
after its label, holding the listed sprites recoloured by its palette, and one
record per emoji of the theme; the core
bundle holds the client settings record and the standalone sprites. Given the
build's df-draw-art as DRAW_ART, every sprite is shipped drawn (NAME.dfrl and
NAME@2x.dfrl) instead of as its SVG, so that showing a theme needs no SVG
renderer on the phone. Archives are written with fixed times and in sorted
order, so the same content gives the same bytes (and hashes) on every run; a
file is replaced only when it changed.
"""
import hashlib
import io
import json
import os
import subprocess
import sys
import tempfile
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def recolour(svg, palette):
    # Case-insensitive swap of each source colour; one pass so swaps do not chain.
    if not palette:
        return svg
    lowered = {k.lower(): v for k, v in palette.items()}
    out, i = [], 0
    while i < len(svg):
        piece = svg[i:i + 7].lower()
        if svg[i] == "#" and piece in lowered:
            out.append(lowered[piece])
            i += 7
        else:
            out.append(svg[i])
            i += 1
    return "".join(out)


def make_zip(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, entries[name])
    return buffer.getvalue()


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def stadium_templates(colour):
    """The stadium's themed decorations: world sprites in world units (the pitch is
    x in [-9, 9], y in [-5, 5]), drawn with what never moves."""
    def sprite(name, sprite_name, x, y, w, h, tint):
        return {"name": name, "components": [{"type": "SpriteRenderer", "sprite": sprite_name, "position": [x, y],
                                             "size": [w, h], "sortingOrder": 1, "color": tint}]}
    # The flag's pole stands on the corner of the lines (x +-8.8, y +-4.8), its cloth to +x;
    # the whole flag lies on the grass (the walls are drawn over what lies beyond it), so
    # on the right the cloth ends at the grass's edge.
    w, h = 0.5, 0.66
    flags = [sprite("Flag" + n, "sprites/corner_flag.svg", -8.8 + 0.35 * w if sx < 0 else 9.0 - 0.5 * w,
                    sy * 4.8 - sy * 0.45 * h, w, h, colour)
             for n, sx, sy in (("TopLeft", -1, 1), ("TopRight", 1, 1), ("BottomLeft", -1, -1), ("BottomRight", 1, -1))]
    spots = [sprite("Spot" + n, "sprites/star.svg", sx * 6.4, 0, 0.34, 0.34, colour + "b0") for n, sx in (("Left", -1), ("Right", 1))]
    return {"StadiumFlags": {"name": "StadiumFlags", "children": flags},
            "StadiumSpots": {"name": "StadiumSpots", "children": spots}}


def sprite_entries(path, svg, draw_art, scratch):
    """The members that ship the sprite `path` (a name ending .svg): its SVG, or, with
    a drawing tool, the drawing at its own size and at twice it. Returns them and the
    member the atlas names."""
    if not draw_art:
        return {path: svg.encode()}, path
    stem = path[:-len(".svg")]
    source = os.path.join(scratch, "sprite.svg")
    drawn = os.path.join(scratch, "sprite.dfrl")
    with open(source, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run([draw_art, source, drawn], check=True)
    entries = {}
    for suffix, file in ((".dfrl", drawn), ("@2x.dfrl", os.path.join(scratch, "sprite@2x.dfrl"))):
        with open(file, "rb") as f:
            entries[stem + suffix] = f.read()
    return entries, stem + ".dfrl"


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join("build", "assets")
    draw_art = sys.argv[3] if len(sys.argv) > 3 else ""
    with tempfile.TemporaryDirectory() as scratch:
        make_all(content, out, draw_art, scratch)


def make_all(content, out, draw_art, scratch):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(content, "themes", "themes.json"), encoding="utf-8") as f:
        themes = json.load(f)
    sprites_dir = os.path.join(content, "sprites")

    def sprite(name):
        with open(os.path.join(sprites_dir, name + ".svg"), encoding="utf-8") as f:
            return f.read()

    bundles, assets = [], []

    def add_bundle(bundle_id, entries, deps):
        data = make_zip(entries)
        file = bundle_id + ".zip"
        write_if_changed(os.path.join(out, file), data)
        bundles.append({"id": bundle_id, "file": file, "bytes": len(data),
                        "sha256": hashlib.sha256(data).hexdigest(), "dependencies": deps})

    startup, packs = themes["startupLabel"], themes["packLabel"]
    def add_sprite(entries, path, svg):
        members, shown = sprite_entries(path, svg, draw_art, scratch)
        entries.update(members)
        return shown

    core = {"settings/GlobalSettings.json": open(os.path.join(content, "settings", "global_settings.json"), "rb").read()}
    core_logo = add_sprite(core, "sprites/Logo.svg", sprite("logo"))
    add_bundle("core", core, [])
    assets.append({"address": "GlobalSettings", "type": "Settings", "labels": [startup], "bundle": "core",
                   "entry": "settings/GlobalSettings.json"})
    assets.append({"address": "Logo", "type": "Sprite", "labels": [startup], "bundle": "core",
                   "entry": core_logo})

    for theme in themes["themes"]:
        label = theme["label"]
        entries, atlas = {}, {}
        pictures = [(name, name) for name in themes["sprites"]] + list(themes.get("cards", {}).items())
        for name, source in pictures:
            shown = add_sprite(entries, label + "/" + name + ".svg", recolour(sprite(source), theme["palette"]))
            atlas[name] = shown[len(label) + 1:]
        entries[label + "/atlas.json"] = json.dumps({"sprites": atlas}, sort_keys=True).encode()
        # The pitch's turf, the texture the match's pitch is given in this theme.
        entries[label + "/turf.svg"] = recolour(sprite("turf"), theme["palette"]).encode()
        # The theme's decorations of the stadium, object templates named group + label.
        templates = stadium_templates(theme.get("decor", "#f2b705"))
        for group, template in templates.items():
            entries[label + "/" + group + ".json"] = json.dumps(template, sort_keys=True).encode()
        bundle_id = "theme_" + label
        # The theme's emojis, a record each at "Emoji_" + key + label ("Emoji_hiNight");
        # a key the theme leaves out takes the default theme's record.
        for key, text in sorted(theme.get("emojis", {}).items()):
            entry = label + "/emoji_" + key + ".json"
            entries[entry] = json.dumps({"text": text}, sort_keys=True).encode()
            assets.append({"address": "Emoji_" + key + label, "type": "Template", "labels": [], "bundle": bundle_id,
                           "entry": entry})
        add_bundle(bundle_id, entries, ["core"])
        for group in templates:
            assets.append({"address": group + label, "type": "Template", "labels": [], "bundle": bundle_id,
                           "entry": label + "/" + group + ".json"})
        labels = [label, packs] + ([startup] if theme.get("startup") else [])
        assets.append({"address": label, "type": "SpriteAtlas", "labels": labels, "bundle": bundle_id,
                       "entry": label + "/atlas.json"})
        # The turf at label + group + ".jpg" ("Defaultpitch.jpg"), as the material holder asks.
        assets.append({"address": label + "pitch.jpg", "type": "Sprite", "labels": [], "bundle": bundle_id,
                       "entry": label + "/turf.svg"})
        # The theme's logo on its own, for the holders that load group + label ("LogoNight").
        assets.append({"address": "Logo" + label, "type": "Sprite", "labels": [], "bundle": bundle_id,
                       "entry": label + "/" + atlas["logo"]})

    for scene in ["MainMenu", "Tutorial", "Tournament", "League", "InGame"]:
        assets.append({"address": scene, "type": "Scene", "labels": ["Scenes"], "bundle": "", "entry": ""})

    catalog = {"format": 1, "bundles": bundles, "assets": assets}
    catalog_path = os.path.join(out, "catalog.json")
    write_if_changed(catalog_path, (json.dumps(catalog, indent=1, sort_keys=True) + "\n").encode())
    os.utime(catalog_path)  # the build's mark that the bundles are up to date


if __name__ == "__main__":
    main()
