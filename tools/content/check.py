#!/usr/bin/env python3
"""Proves the content pack in assets/ complete against tools/content/manifest/.

    python3 tools/content/check.py [--assets DIR]

Checks, and exits 1 on the first kind of problem it finds anywhere (all problems are listed):
  * the manifest itself: every numbered series lists every number, armature movements give the
    game what it plays (by name, by index, looping or once, frame events, contours), loading
    passes name only known resources, every armature is registered by some pass;
  * every file the manifest names is in assets/ (generated or real);
  * every picture has a real file or a placeholder entry; every sheet frame has its own;
  * sheet frames lie inside their sheet without overlapping;
  * every layout widget the game looks up is there, with the kind and initial visibility the
    manifest gives, and every button picture is at least 64 points on its shorter side;
  * every armature movement, its index, looping and length, every frame event and every contour
    of the manifest is in the armature files, and each contour lies on its drawn picture;
  * the data tables have every member the game reads, within the ranges the screens can show.
Sounds are reported (they are to be supplied), never a failure.
"""

import argparse
import hashlib
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import contentlib as cl  # noqa: E402


class Report:
    def __init__(self):
        self.problems = []
        self.counts = {}

    def fail(self, text):
        self.problems.append(text)

    def count(self, key, n=1):
        self.counts[key] = self.counts.get(key, 0) + n


def load_json(assets, rel, report):
    path = assets / rel
    if not path.is_file():
        report.fail(f"missing file {rel}")
        return None
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except ValueError as e:
        report.fail(f"{rel}: not valid JSON ({e})")
        return None


# --- the manifest on its own -----------------------------------------------------------------------


def check_patterns(pack, report):
    for where, group, pics in pack.groups:
        expected = cl.pattern_names(group)
        if expected is None:
            continue
        listed = [p.name for p in pics]
        missing = sorted(set(expected) - set(listed))
        extra = sorted(set(listed) - set(expected))
        if missing:
            report.fail(f"{where} group {group.get('id')}: pattern {group['pattern']} lacks {', '.join(missing)}")
        if extra:
            report.fail(f"{where} group {group.get('id')}: {', '.join(extra)} do not follow pattern {group['pattern']}")


def movement_ref(movements, ref):
    """The manifest movement a requirement names (by name or by index), or None."""
    if isinstance(ref, int):
        return movements[ref] if 0 <= ref < len(movements) else None
    return next((m for m in movements if m["name"] == ref), None)


def check_requirements(manifest, report):
    for arm in manifest["armatures"]["armatures"]:
        req = arm.get("requires")
        name = arm["name"]
        if req is None:
            report.fail(f"armature {name}: the manifest says nothing of what the game needs of it (requires)")
            continue
        mvs = arm["movements"]
        for n in req.get("names", []):
            if movement_ref(mvs, n) is None:
                report.fail(f"armature {name}: the game plays movement \"{n}\", which the manifest lacks")
        if len(mvs) < req.get("indexCount", 0):
            report.fail(f"armature {name}: the game plays movements by index up to {req['indexCount'] - 1}, the manifest has {len(mvs)}")
        for ref in req.get("looping", []):
            m = movement_ref(mvs, ref)
            if m is not None and not m["loop"]:
                report.fail(f"armature {name}: movement {ref} must loop (the game counts its loops or keeps it running)")
        for ref in req.get("once", []):
            m = movement_ref(mvs, ref)
            if m is not None and m["loop"]:
                report.fail(f"armature {name}: movement {ref} must play once (the game waits for it to complete)")
        for ev in req.get("events", []):
            m = movement_ref(mvs, ev["movement"])
            if m is None or not any(e["name"] == ev["name"] for e in m.get("events", [])):
                report.fail(f"armature {name}: the game listens for frame event \"{ev['name']}\" in movement {ev['movement']}")
        contours = {Path(b["picture"]["name"]).stem for b in arm["bones"] if "contour" in b}
        for c in req.get("contours", []):
            if c not in contours:
                report.fail(f"armature {name}: the game reads the contour of picture \"{c}\", which has none in the manifest")
        report.count("armature movements", len(mvs))
        report.count("frame events", sum(len(m.get("events", [])) for m in mvs))


def loading_steps(manifest):
    for p in manifest["loading"]["passes"]:
        yield f"target {p['target']}", p["steps"]
        for level, steps in p.get("levels", {}).items():
            yield f"target {p['target']} level {level}", steps
    for other in manifest["loading"]["otherLoads"]:
        yield other["by"], other["steps"]


def check_loading(manifest, pack, report):
    arms = {a["name"]: a for a in manifest["armatures"]["armatures"]}
    anims = {a["name"] for a in manifest["animations"]["animations"]}
    layouts = {l["file"] for l in manifest["layouts"]["layouts"]}
    sounds = {s["name"] for s in manifest["sounds"]["sounds"]}
    registered = set()
    for where, steps in loading_steps(manifest):
        for step in steps:
            op = step["op"]
            if op == "armature":
                arm = arms.get(step["name"])
                if arm is None:
                    report.fail(f"loading {where}: armature {step['name']} is not in the manifest")
                    continue
                registered.add(step["name"])
                if sorted(step["sheets"]) != list(range(arm["sheets"])):
                    report.fail(f"loading {where}: {step['name']} has {arm['sheets']} sheet(s), the pass registers {step['sheets']}")
            elif op == "sheet":
                sheet = pack.sheets.get(step["plist"])
                if sheet is None or sheet["texture"] != step["texture"]:
                    report.fail(f"loading {where}: sheet {step['plist']} with {step['texture']} is not in the manifest")
            elif op == "texture":
                if step["name"] not in pack.pictures:
                    report.fail(f"loading {where}: texture {step['name']} is not in the manifest")
            elif op == "animations":
                for n in step["names"]:
                    if n not in anims:
                        report.fail(f"loading {where}: frame animation {n} is not in the manifest")
            elif op == "layout":
                if step["name"] not in layouts:
                    report.fail(f"loading {where}: layout {step['name']} is not in the manifest")
            elif op == "sound":
                if step["name"] not in sounds:
                    report.fail(f"loading {where}: sound {step['name']} is not in the manifest")
    for name in sorted(set(arms) - registered):
        report.fail(f"armature {name} is registered by no loading pass")


# --- assets against the manifest ----------------------------------------------------------------------


def check_pictures(assets, pack, placeholders, report):
    entries = placeholders.get("pictures", {}) if placeholders else {}
    for name, p in sorted(pack.pictures.items()):
        real = (assets / name).is_file()
        if real:
            report.count("pictures with a real file")
        elif name not in entries:
            report.fail(f"picture {name} ({p.used_by or p.origin}) has neither a file nor a placeholder")
        elif entries[name].get("size") != p.size:
            report.fail(f"placeholder {name}: size {entries[name].get('size')} differs from the manifest's {p.size}")
    report.count("pictures", len(pack.pictures))


def rects_overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_sheets(assets, pack, placeholders, report):
    entries = placeholders.get("pictures", {}) if placeholders else {}
    for plist, sheet in sorted(pack.sheets.items()):
        doc = load_json(assets, plist, report)
        if doc is None:
            continue
        if doc.get("texture") != sheet["texture"]:
            report.fail(f"{plist}: texture {doc.get('texture')} is not {sheet['texture']}")
        frames = doc.get("frames", {})
        real_sheet = (assets / sheet["texture"]).is_file()
        width, height = (entries.get(sheet["texture"], {}).get("size") or sheet["size"])
        rects = []
        for p in sheet["frames"]:
            f = frames.get(p.name)
            if f is None:
                report.fail(f"{plist}: frame {p.name} ({p.used_by}) is missing")
                continue
            r = f.get("rect")
            if not real_sheet:
                if p.name not in entries and not (assets / p.name).is_file():
                    report.fail(f"{plist}: frame {p.name} has no placeholder of its own")
                if r[2:] != p.size:
                    report.fail(f"{plist}: frame {p.name} is {r[2:]} in the sheet but {p.size} in the manifest")
                if r[0] < 0 or r[1] < 0 or r[0] + r[2] > width or r[1] + r[3] > height:
                    report.fail(f"{plist}: frame {p.name} {r} lies outside the sheet ({width} x {height})")
            rects.append((p.name, r))
        for i in range(len(rects)):
            for j in range(i + 1, len(rects)):
                if rects_overlap(rects[i][1], rects[j][1]):
                    report.fail(f"{plist}: frames {rects[i][0]} and {rects[j][0]} overlap")
        report.count("sheets")
        report.count("sheet frames", len(sheet["frames"]))


def check_animations(pack, report):
    frames_of = {plist: {p.name for p in s["frames"]} for plist, s in pack.sheets.items()}
    files = pack.file_picture_names()
    for a in pack.manifest["animations"]["animations"]:
        for f in a["frames"]:
            if a["source"] == "files" and f not in files:
                report.fail(f"frame animation {a['name']}: frame {f} is not a picture file of the manifest")
            if a["source"] == "frames" and f not in frames_of.get(a.get("sheet"), set()):
                report.fail(f"frame animation {a['name']}: frame {f} is not a frame of {a.get('sheet')}")
        report.count("frame animations")


# Layout look-ups: "A" anywhere in the tree; "A/B" B somewhere below A; "A#3" the child of A with tag 3.
def find_widget(node, path):
    steps = []
    for part in path.split("/"):
        bits = part.split("#")
        steps.append(("name", bits[0]))
        steps += [("tag", int(t)) for t in bits[1:]]
    current = [node]
    for kind, value in steps:
        found = []
        for n in current:
            if kind == "name":
                found += [w for w in walk(n) if w.get("name") == value][:1]
            else:
                found += [c for c in n.get("children", []) if c.get("tag") == value][:1]
        if not found:
            return None
        current = found[:1]
    return current[0]


def walk(node):
    yield node
    for c in node.get("children", []):
        yield from walk(c)


def manifest_widget(node, path):
    """The same look-up in the manifest's tree (kind key "kind" instead of "type")."""
    return find_widget(node, path)


def check_layouts(assets, pack, report):
    for layout in pack.manifest["layouts"]["layouts"]:
        rel = layout["file"]
        doc = load_json(assets, rel, report)
        if doc is None:
            continue
        root = doc.get("root", {})
        for use in layout["uses"]:
            want = manifest_widget(layout["root"], use)
            if want is None:
                report.fail(f"{rel}: the manifest's own tree lacks widget {use}")
                continue
            got = find_widget(root, use)
            if got is None:
                report.fail(f"{rel}: widget {use} is missing")
                continue
            if got.get("type") != want["kind"]:
                report.fail(f"{rel}: widget {use} is a {got.get('type')}, the game expects a {want['kind']}")
            if got.get("visible", True) != want.get("visible", True):
                report.fail(f"{rel}: widget {use} starts {'shown' if got.get('visible', True) else 'hidden'}, "
                            f"the manifest says otherwise")
            if "touch" in want and got.get("touchEnabled") != want["touch"]:
                report.fail(f"{rel}: widget {use} touch-enabled should be {want['touch']}")
            report.count("layout widgets the game uses")
        for w in walk(root):
            report.count("layout widgets")
            pics = [w.get(k) for k in ("picture", "normal", "pressed", "disabled", "background", "charMap") if w.get(k)]
            for pic in pics:
                if pic not in pack.pictures and not (assets / pic).is_file():
                    report.fail(f"{rel}: widget {w.get('name')} shows {pic}, which has no file and no placeholder")
            if w.get("source") == "frame":
                frames = pack.frame_names()
                for pic in pics:
                    if pic not in frames and w.get("charMap") != pic:
                        report.fail(f"{rel}: widget {w.get('name')} takes {pic} from a sheet, but no sheet has it")
            if w.get("type") == "Button" and w.get("normal") in pack.pictures:
                size = pack.pictures[w["normal"]].size
                if min(size) < 64:
                    report.fail(f"{rel}: button {w.get('name')} is {size[0]} x {size[1]}: a button needs 64 points at least")
        report.count("layouts")


def check_armatures(assets, pack, report):
    frames_of = {plist: {p.name for p in s["frames"]} for plist, s in pack.sheets.items()}
    for arm in pack.manifest["armatures"]["armatures"]:
        name = arm["name"]
        rel = cl.armature_config_file(name)
        doc = load_json(assets, rel, report)
        for n in range(arm["sheets"]):
            plist, texture = cl.armature_sheet_files(name, n)
            if not (assets / plist).is_file():
                report.fail(f"armature {name}: sheet description {plist} is missing")
            if not (assets / texture).is_file() and texture not in pack.pictures:
                report.fail(f"armature {name}: sheet picture {texture} has neither a file nor a placeholder")
        if doc is None:
            continue
        report.count("armatures")
        sheet_frames = set().union(*(frames_of.get(cl.armature_sheet_files(name, n)[0], set()) for n in range(arm["sheets"])))
        for bone in doc.get("bones", []):
            if bone.get("picture") and bone["picture"] not in sheet_frames:
                report.fail(f"{rel}: bone {bone.get('name')} shows {bone['picture']}, which no sheet of the armature has")
        got = doc.get("movements", [])
        for i, m in enumerate(arm["movements"]):
            if i >= len(got) or got[i].get("name") != m["name"]:
                report.fail(f"{rel}: movement {i} should be \"{m['name']}\"")
                continue
            g = got[i]
            if bool(g.get("loop", False)) != bool(m["loop"]) or g.get("frames") != m["frames"]:
                report.fail(f"{rel}: movement {m['name']} should be {m['frames']} frames, loop {m['loop']}")
            events = {(e.get("bone"), e.get("name"), e.get("frame")) for e in g.get("events", [])}
            for e in m.get("events", []):
                if (e["bone"], e["name"], e["frame"]) not in events:
                    report.fail(f"{rel}: movement {m['name']} lacks frame event {e['name']} (bone {e['bone']}, frame {e['frame']})")
        pictures = doc.get("pictures", {})
        sizes = {b["picture"]["name"]: b["picture"]["size"] for b in arm["bones"]}
        for bone in arm["bones"]:
            if "contour" not in bone:
                continue
            pic = bone["picture"]["name"]
            contours = pictures.get(pic, {}).get("contours", [])
            if not contours or len(contours[0]) < 4:
                report.fail(f"{rel}: picture {pic} needs a contour of four vertices")
                continue
            p1, p3 = contours[0][1], contours[0][3]
            if p3[0] <= p1[0] or p3[1] <= p1[1]:
                report.fail(f"{rel}: contour of {pic}: vertex 1 must be the lower-left corner and vertex 3 the upper-right")
            w, h = sizes[pic]
            x, y = bone["pos"]
            if p1[0] < x - w / 2 or p1[1] < y - h / 2 or p3[0] > x + w / 2 or p3[1] > y + h / 2:
                report.fail(f"{rel}: contour of {pic} reaches beyond the picture as drawn")
            report.count("contours")


def check_particles(assets, pack, report):
    for p in pack.manifest["particles"]["particles"]:
        doc = load_json(assets, p["file"], report)
        if doc is not None and doc.get("texture") and doc["texture"] not in pack.pictures and not (assets / doc["texture"]).is_file():
            report.fail(f"{p['file']}: texture {doc['texture']} has no file and no placeholder")
        report.count("particle files")


def check_tables(assets, pack, report):
    tables = {t["file"]: t for t in pack.manifest["tables"]["tables"]}
    grow = load_json(assets, "data/ZQV_Growup_Data.json", report)
    if grow is not None:
        if not isinstance(grow, list) or len(grow) != 5:
            report.fail("data/ZQV_Growup_Data.json: expected an array of five objects (fire, shield, rage, bomb, rage time)")
        else:
            for k, levels in enumerate([9, 5, 5, 5, 5]):
                for n in range(1, levels + 1):
                    v = grow[k].get(f"{n}exp")
                    if not isinstance(v, int) or v <= 0:
                        report.fail(f"data/ZQV_Growup_Data.json: element {k} lacks a positive whole price \"{n}exp\"")
    rec = load_json(assets, "data/ZQV_RecommendFire_Data.json", report)
    if rec is not None:
        if not isinstance(rec, list) or len(rec) != 4:
            report.fail("data/ZQV_RecommendFire_Data.json: expected an array of four objects")
        else:
            for k, most in enumerate([9, 5, 5, 5]):
                for level in range(1, 7):
                    v = rec[k].get(f"{level}Pass")
                    if not isinstance(v, int) or not 0 <= v <= most:
                        report.fail(f"data/ZQV_RecommendFire_Data.json: element {k} \"{level}Pass\" must be a whole number 0..{most}")
    for rel, t in tables.items():
        path = assets / rel
        if path.is_file() and json.loads(path.read_text(encoding="utf-8")) != t["content"]:
            print(f"note: {rel} differs from the manifest's table (a real or hand-made file)")
    report.count("data tables", len(tables))


def check_generated(assets, report):
    path = assets / cl.GENERATED_LIST
    if not path.is_file():
        report.fail(f"{cl.GENERATED_LIST} is missing: run tools/content/generate.py")
        return
    changed = 0
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        digest, rel = line.split(" ", 1)
        f = assets / rel
        if f.is_file() and hashlib.sha256(f.read_bytes()).hexdigest() != digest:
            changed += 1
            print(f"note: {rel} was changed by hand since it was generated")
    report.count("generated files", sum(1 for l in path.read_text(encoding="utf-8").splitlines() if l and not l.startswith("#")))
    if changed:
        report.count("generated files changed by hand", changed)


def sounds_report(assets, manifest):
    sounds = manifest["sounds"]["sounds"]
    present = [s["name"] for s in sounds if (assets / s["name"]).is_file()]
    return len(sounds), len(present)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Check the content pack against the manifest.")
    parser.add_argument("--assets", default=str(cl.DEFAULT_ASSETS))
    parser.add_argument("--manifest", default=str(cl.MANIFEST_DIR))
    args = parser.parse_args(argv)
    assets = Path(args.assets)
    report = Report()
    try:
        manifest = cl.load_manifest(args.manifest)
        pack = cl.Pack(manifest)
    except cl.ManifestError as e:
        print(f"check.py: manifest: {e}")
        return 1
    check_patterns(pack, report)
    check_requirements(manifest, report)
    check_loading(manifest, pack, report)
    placeholders = load_json(assets, cl.PLACEHOLDERS, report)
    check_pictures(assets, pack, placeholders, report)
    check_sheets(assets, pack, placeholders, report)
    check_animations(pack, report)
    check_layouts(assets, pack, report)
    check_armatures(assets, pack, report)
    check_particles(assets, pack, report)
    check_tables(assets, pack, report)
    check_generated(assets, report)
    total, present = sounds_report(assets, manifest)
    for key in sorted(report.counts):
        print(f"{key}: {report.counts[key]}")
    print(f"sounds: {total} named, {present} supplied, {total - present} to be supplied (silent until then)")
    for p in report.problems:
        print(f"PROBLEM: {p}")
    print(f"content check: {len(report.problems)} problem(s)")
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
