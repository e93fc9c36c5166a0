#!/usr/bin/env python3
"""Writes the placeholder content pack into assets/ from tools/content/manifest/.

    python3 tools/content/generate.py            # (re)generate assets/
    python3 tools/content/generate.py --check    # exit 1 if assets/ is not what the manifest gives

What it writes: placeholders.json (every picture's placeholder look), the sprite-sheet
descriptions (.plist), armatures (Animation/*.ExportJson and their sheets), layouts
(ZQV_UI/*.ExportJson), particle files, the two data tables and a placeholder for every sound
(sounds.py, rendered with sox). It writes no pictures: the engine draws each picture from its
placeholder until a real PNG or JPEG of the same name is dropped into assets/. Sounds are
committed files; sox is needed only when a sound's recipe changes (assets/.sound-recipes keeps
the digest of the recipe each file was rendered from).

Safety: every file it writes is listed with its SHA-256 in assets/.generated. A file that is not
in that list (a real file someone put there) or that was changed by hand since it was generated
is never overwritten: it is kept and named in the output. Generated files the manifest no longer
produces are removed (unless changed by hand). Output is deterministic: the same manifest always
gives the same bytes, so a second run changes nothing.
"""

import argparse
import hashlib
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import contentlib as cl  # noqa: E402
import sounds as snd  # noqa: E402


def color_array(hex_color):
    h = hex_color.lstrip("#")
    if len(h) == 6:
        h += "ff"
    return [int(h[i:i + 2], 16) for i in (0, 2, 4, 6)]


# --- builders: each returns {relative path: text} ----------------------------------------------------


def build_placeholders(pack):
    pictures = {name: p.placeholder() for name, p in sorted(pack.pictures.items())}
    return {cl.PLACEHOLDERS: cl.dumps({"_generated": cl.GENERATED_NOTE, "pictures": pictures})}


def build_sheets(pack):
    out = {}
    for plist, sheet in sorted(pack.sheets.items()):
        frames = {name: {"rect": rect} for name, rect in sheet["rects"].items()}
        doc = {"_generated": cl.GENERATED_NOTE, "_size": sheet["size"], "texture": sheet["texture"], "frames": frames}
        out[plist] = cl.dumps(doc)
    return out


def build_key(frame, pose):
    key = {"frame": frame}
    x, y = cl.number(float(pose["x"])), cl.number(float(pose["y"]))
    if x or y:
        key["offset"] = [x, y]
    sx, sy = cl.number(float(pose["sx"])), cl.number(float(pose["sy"]))
    if sx != 1 or sy != 1:
        key["scale"] = [sx, sy]
    rot = cl.number(float(pose["rot"]))
    if rot:
        key["rotation"] = rot
    alpha = int(round(pose["alpha"]))
    if alpha != 255:
        key["opacity"] = alpha
    tint = pose["tint"].lower()
    if tint != "#ffffff":
        key["tint"] = tint
    return key


def build_armature(arm, motions, picture_sizes):
    name = arm["name"]
    x0, y0, x1, y1 = cl.armature_box(arm, picture_sizes)
    width, height = x1 - x0, y1 - y0
    doc = {
        "_generated": cl.GENERATED_NOTE,
        "_usedBy": arm.get("usedBy", ""),
        "version": 1,
        "armature": name,
        "size": [cl.number(float(width)), cl.number(float(height))],
        "anchor": [cl.number(-x0 / width), cl.number(-y0 / height)],
    }
    bones, pictures = [], {}
    for bone in arm["bones"]:
        pic = bone["picture"]["name"]
        b = {"name": bone["name"], "picture": pic, "pos": [cl.number(float(v)) for v in bone["pos"]], "z": bone.get("z", 0)}
        bones.append(b)
        if "contour" in bone:
            pictures[pic] = {"contours": [[[cl.number(float(v)) for v in p] for p in bone["contour"]]]}
    doc["bones"] = bones
    if pictures:
        doc["pictures"] = pictures
    bone_names = [b["name"] for b in arm["bones"]]
    movements = []
    for mv in arm["movements"]:
        where = f"armature {name} movement {mv['name']}"
        frames = mv["frames"]
        m = {"name": mv["name"], "frames": frames, "loop": bool(mv["loop"])}
        if mv.get("note"):
            m["_note"] = mv["note"]
        keys = {}
        for bone, preset_name in mv.get("motion", {}).items():
            if bone not in bone_names:
                raise cl.ManifestError(f"{where}: no bone {bone!r}")
            if preset_name not in motions:
                raise cl.ManifestError(f"{where}: unknown motion {preset_name!r}")
            if preset_name == "still":
                continue
            keys[bone] = [build_key(f, pose) for f, pose in cl.motion_keys(motions[preset_name], frames, f"{where} {bone}")]
        if keys:
            m["keys"] = keys
        events = []
        for e in mv.get("events", []):
            if e["bone"] not in bone_names or not 0 < e["frame"] <= frames:
                raise cl.ManifestError(f"{where}: event {e} needs a bone of the armature and a frame from 1 to {frames}")
            events.append({"frame": e["frame"], "bone": e["bone"], "name": e["name"]})
        if events:
            m["events"] = events
        movements.append(m)
    doc["movements"] = movements
    return doc


def build_armatures(pack):
    manifest = pack.manifest
    motions = manifest["armatures"]["motions"]
    sizes = {n: p.size for n, p in pack.pictures.items()}
    out = {}
    for arm in manifest["armatures"]["armatures"]:
        out[cl.armature_config_file(arm["name"])] = cl.dumps(build_armature(arm, motions, sizes))
    return out


def build_widget(w, pack, where):
    kind = w.get("kind")
    if kind not in cl.WIDGET_KINDS:
        raise cl.ManifestError(f"{where}: unknown widget kind {kind!r}")
    where = f"{where}/{w.get('name', '?')}"
    d = {"type": kind, "name": w["name"], "pos": [cl.number(float(v)) for v in w.get("pos", [0, 0])]}
    if "tag" in w:
        d["tag"] = w["tag"]
    for key in ("anchor", "size"):
        if key in w:
            d[key] = [cl.number(float(v)) for v in w[key]]
    if "rotation" in w:
        d["rotation"] = w["rotation"]
    if "z" in w:
        d["z"] = w["z"]
    if w.get("visible", True) is False:
        d["visible"] = False
    if "touch" in w:
        d["touchEnabled"] = bool(w["touch"])
    if "bright" in w:
        d["bright"] = bool(w["bright"])
    if w.get("note"):
        d["_note"] = w["note"]
    frames = pack.frame_names()
    pics = [w[k] for k in ("picture", "normal", "pressed", "disabled") if w.get(k)]
    for p in pics:
        if p not in pack.pictures:
            raise cl.ManifestError(f"{where}: picture {p} is not in the manifest")
    kinds = {p in frames for p in pics}
    if len(kinds) > 1:
        raise cl.ManifestError(f"{where}: mixes sheet frames and picture files ({', '.join(pics)})")
    if kinds == {True}:
        d["source"] = "frame"
    if kind == "Panel":
        if "color" in w:
            d["backgroundColor"] = w["color"].lower()
        if w.get("clip"):
            d["clipping"] = True
    elif kind == "Button":
        for k in ("normal", "pressed", "disabled"):
            if k in w:
                d[k] = w[k]
    elif kind == "ImageView":
        d["picture"] = w["picture"]
        if "tint" in w:
            d["color"] = w["tint"].lower()
    elif kind == "LoadingBar":
        d["picture"] = w["picture"]
        d["percent"] = w.get("percent", 100)
        d["direction"] = w.get("direction", "left")
    elif kind == "TextAtlas":
        if w["charmap"] not in pack.pictures or w["charmap"] in frames:
            raise cl.ManifestError(f"{where}: the character map {w['charmap']} must be a picture file of the manifest")
        d.update({"text": w.get("text", ""), "charMap": w["charmap"], "itemWidth": w["glyph"][0], "itemHeight": w["glyph"][1],
                  "startChar": w.get("start", "0")})
    elif kind == "Label":
        d["text"] = w.get("text", "")
        d["fontSize"] = w.get("fontSize", 20)
        if "color" in w:
            d["color"] = w["color"].lower()
    children = [build_widget(c, pack, where) for c in w.get("children", [])]
    if children:
        d["children"] = children
    return d


def build_layouts(pack):
    out = {}
    for layout in pack.manifest["layouts"]["layouts"]:
        root = build_widget(layout["root"], pack, layout["file"])
        doc = {"_generated": cl.GENERATED_NOTE, "_usedBy": layout.get("usedBy", ""), "version": 1, "size": [480, 800],
               "root": root}
        out[layout["file"]] = cl.dumps(doc)
    return out


PARTICLE_NUMBERS = ("maxParticles", "duration", "emissionRate", "life", "lifeVariance", "angle", "angleVariance", "speed",
                    "speedVariance", "startSize", "startSizeVariance", "endSize", "endSizeVariance")


def build_particles(pack):
    out = {}
    for p in pack.manifest["particles"]["particles"]:
        if p["texture"] not in pack.pictures:
            raise cl.ManifestError(f"particle {p['file']}: texture {p['texture']} is not in the manifest")
        doc = {"_generated": cl.GENERATED_NOTE, "_usedBy": p.get("usedBy", ""), "format": "zqv-particles-1",
               "texture": p["texture"], "gravity": p["gravity"], "positionVariance": p["positionVariance"],
               "blend": "additive" if p.get("additive") else "normal"}
        for k in PARTICLE_NUMBERS:
            doc[k] = p[k]
        for k in ("startColor", "startColorVariance", "endColor", "endColorVariance"):
            doc[k] = color_array(p[k])
        out[p["file"]] = cl.dumps(doc)
    return out


def build_tables(pack):
    return {t["file"]: cl.dumps(t["content"]) for t in pack.manifest["tables"]["tables"]}


class Sound:
    """A sound file to write: rendered from its recipe only when the recipe changed."""

    def __init__(self, entry):
        self.entry = entry
        self.recipe = snd.recipe_digest(entry)

    def __eq__(self, other):
        return isinstance(other, Sound) and self.recipe == other.recipe


def build_sounds(pack):
    return {s["name"]: Sound(s) for s in pack.manifest["sounds"]["sounds"]}


def build_all(manifest):
    pack = cl.Pack(manifest)
    files = {}
    try:
        sounds = build_sounds(pack)
    except snd.SoundError as e:
        raise cl.ManifestError(str(e)) from e
    for builder in (build_placeholders, build_sheets, build_armatures, build_layouts, build_particles, build_tables, lambda _: sounds):
        for path, text in builder(pack).items():
            if path in files:
                raise cl.ManifestError(f"{path} would be written twice")
            files[path] = text
    return pack, files


# --- writing -------------------------------------------------------------------------------------------


def sha256(data):
    return hashlib.sha256(data).hexdigest()


SOUND_RECIPES = ".sound-recipes"


def read_digests(assets, name):
    """A list of "digest name" lines (assets/.generated or assets/.sound-recipes) as {name: digest}."""
    listed = {}
    path = assets / name
    if path.exists():
        for line in path.read_text(encoding="utf-8").splitlines():
            if line.strip() and not line.startswith("#"):
                digest, rel = line.split(" ", 1)
                listed[rel.strip()] = digest
    return listed


def read_list(assets):
    return read_digests(assets, cl.GENERATED_LIST)


def digests_text(header, entries):
    return "\n".join(header + [f"{digest} {name}" for name, digest in sorted(entries.items())]) + "\n"


def list_text(entries):
    return digests_text(["# Files written by tools/content/generate.py, with their SHA-256. The generator overwrites or",
                         "# removes only files listed here and unchanged since; anything else in assets/ is left alone."], entries)


def recipes_text(recipes):
    return digests_text(["# The digest of the recipe (tools/content/sounds.py) each generated sound was rendered from."], recipes)


def apply(assets, files, check_only):
    """Writes the pack (or, with check_only, only works out what would change); returns (changes, kept)."""
    listed = read_list(assets)
    recipes = read_digests(assets, SOUND_RECIPES)
    changes, kept = [], []
    new_list, new_recipes = {}, {}
    for rel, text in sorted(files.items()):
        path = assets / rel
        sound = text if isinstance(text, Sound) else None
        if sound:
            new_recipes[rel] = sound.recipe
            data = None
            # An unchanged recipe stands for its file as rendered: no sox needed to check or keep it.
            digest = listed.get(rel) if recipes.get(rel) == sound.recipe else None
        else:
            data = text.encode("utf-8")
            digest = sha256(data)
        if path.exists():
            current = sha256(path.read_bytes())
            if rel not in listed:
                kept.append(f"kept {rel}: not written by the generator (a real file)")
                continue
            if current != listed[rel]:
                kept.append(f"kept {rel}: changed by hand since it was generated (delete it to regenerate)")
                new_list[rel] = listed[rel]  # still ours: regenerated once the hand-made change is removed
                continue
            if current == digest:
                new_list[rel] = digest
                continue
            changes.append(f"update {rel}")
        else:
            changes.append(f"write {rel}")
        if sound and not check_only:
            data = snd.render(sound.entry)
            digest = sha256(data)
        new_list[rel] = digest or ""
        if not check_only:
            path.parent.mkdir(parents=True, exist_ok=True)
            tmp = path.with_name(path.name + ".tmp")
            tmp.write_bytes(data)
            os.replace(tmp, path)
    for rel, digest in sorted(listed.items()):
        if rel in files:
            continue
        path = assets / rel
        if not path.exists():
            changes.append(f"forget {rel}")
            continue
        if sha256(path.read_bytes()) != digest:
            kept.append(f"kept {rel}: no longer generated, but changed by hand")
            continue
        changes.append(f"remove {rel}")
        if not check_only:
            path.unlink()
    for name, text in ((cl.GENERATED_LIST, list_text(new_list)), (SOUND_RECIPES, recipes_text(new_recipes))):
        list_path = assets / name
        if not list_path.exists() or list_path.read_text(encoding="utf-8") != text:
            changes.append(f"update {name}")
            if not check_only:
                list_path.write_text(text, encoding="utf-8")
    return changes, kept


def main(argv=None):
    parser = argparse.ArgumentParser(description="Generate the placeholder content pack from the manifest.")
    parser.add_argument("--assets", default=str(cl.DEFAULT_ASSETS), help="assets root (default: the repository's assets/)")
    parser.add_argument("--manifest", default=str(cl.MANIFEST_DIR), help="manifest directory")
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when assets/ differs from the manifest")
    parser.add_argument("--verbose", action="store_true", help="name every file written")
    args = parser.parse_args(argv)
    try:
        manifest = cl.load_manifest(args.manifest)
        pack, files = build_all(manifest)
    except cl.ManifestError as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 2
    assets = Path(args.assets)
    assets.mkdir(parents=True, exist_ok=True)
    try:
        changes, kept = apply(assets, files, args.check)
    except snd.SoundError as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 2
    for line in kept:
        print(line)
    if args.verbose or args.check:
        for line in changes:
            print(line)
    frames = sum(len(s["frames"]) for s in pack.sheets.values())
    verb = "would change" if args.check else "changed"
    print(f"{len(files)} files from the manifest ({len(pack.pictures)} placeholders, {len(pack.sheets)} sheets with {frames} frames); "
          f"{verb} {len(changes)}, kept {len(kept)}")
    return 1 if args.check and changes else 0


if __name__ == "__main__":
    sys.exit(main())
