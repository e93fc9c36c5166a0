#!/usr/bin/env python3
"""Tests of the content generator and checker: python3 -m unittest tools/content/test_content.py"""

import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check  # noqa: E402
import contentlib as cl  # noqa: E402
import generate  # noqa: E402


def shutil_copy(source, target):
    import shutil
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source, target)


def quiet(fn, *args):
    """Runs a generator/checker entry point with its printing sent nowhere."""
    import contextlib
    import io
    with contextlib.redirect_stdout(io.StringIO()):
        return fn(*args)


class PackFixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manifest = cl.load_manifest()
        cls.pack, cls.files = generate.build_all(cls.manifest)

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.assets = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def generate(self, *extra):
        return quiet(generate.main, ["--assets", str(self.assets), *extra])


class GeneratorTest(PackFixture):
    def test_same_manifest_gives_the_same_bytes(self):
        _, again = generate.build_all(cl.load_manifest())
        self.assertEqual(self.files, again)

    def test_second_run_changes_nothing(self):
        self.assertEqual(self.generate(), 0)
        before = {p: p.read_bytes() for p in self.assets.rglob("*") if p.is_file()}
        self.assertEqual(self.generate("--check"), 0)
        self.assertEqual(self.generate(), 0)
        after = {p: p.read_bytes() for p in self.assets.rglob("*") if p.is_file()}
        self.assertEqual(before, after)

    def test_sounds_are_distinct_small_and_kept_without_sox(self):
        from unittest import mock
        repo = cl.DEFAULT_ASSETS
        sounds = self.manifest["sounds"]["sounds"]
        datas = [(repo / s["name"]).read_bytes() for s in sounds]
        self.assertTrue(all(d.startswith(b"OggS") for d in datas))
        self.assertEqual(len(set(datas)), len(datas), "two sounds came out the same")
        self.assertLess(sum(len(d) for d in datas), 1 << 20)
        # The committed sounds check and regenerate on a machine without sox.
        with mock.patch("shutil.which", return_value=None):
            self.assertEqual(quiet(generate.main, ["--check"]), 0)
        # A sound whose recipe changed needs sox, and says so.
        for s in sounds:
            shutil_copy(repo / s["name"], self.assets / s["name"])
        for name in (cl.GENERATED_LIST, generate.SOUND_RECIPES):
            shutil_copy(repo / name, self.assets / name)
        recipes = (self.assets / generate.SOUND_RECIPES).read_text().replace(
            generate.Sound(sounds[0]).recipe, "0" * 64)
        (self.assets / generate.SOUND_RECIPES).write_text(recipes)
        with mock.patch("shutil.which", return_value=None):
            import contextlib
            import io
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(self.generate(), 2)
            self.assertIn("sox", err.getvalue())

    def test_a_real_file_is_never_overwritten(self):
        real = self.assets / "data" / "ZQV_Growup_Data.json"
        real.parent.mkdir(parents=True)
        real.write_text("[]\n")
        self.generate()
        self.assertEqual(real.read_text(), "[]\n")
        self.assertNotIn("data/ZQV_Growup_Data.json", generate.read_list(self.assets))

    def test_a_hand_edited_file_is_kept_and_comes_back_once_deleted(self):
        self.generate()
        layout = self.assets / "ZQV_UI" / "ZQV_UI_pause.ExportJson"
        layout.write_text(layout.read_text().replace("Button_giveup", "Button_quit"))
        self.generate()
        self.assertIn("Button_quit", layout.read_text())
        layout.unlink()
        self.generate()
        self.assertIn("Button_giveup", layout.read_text())

    def test_a_file_no_longer_generated_is_removed_unless_changed(self):
        self.generate()
        listed = generate.read_list(self.assets)
        stale, edited = self.assets / "old_unchanged.json", self.assets / "old_edited.json"
        stale.write_text("{}\n")
        edited.write_text("{}\n")
        listed["old_unchanged.json"] = generate.sha256(b"{}\n")
        listed["old_edited.json"] = generate.sha256(b"{}\n")
        edited.write_text('{"mine": true}\n')
        (self.assets / cl.GENERATED_LIST).write_text(generate.list_text(listed))
        self.generate()
        self.assertFalse(stale.exists())
        self.assertTrue(edited.exists())

    def test_sheet_frames_never_overlap_and_fit_their_sheet(self):
        for plist, sheet in self.pack.sheets.items():
            width, height = sheet["size"]
            rects = list(sheet["rects"].values())
            for i, a in enumerate(rects):
                self.assertTrue(a[0] + a[2] <= width and a[1] + a[3] <= height, plist)
                for b in rects[i + 1:]:
                    self.assertFalse(check.rects_overlap(a, b), plist)

    def test_every_picture_has_a_placeholder_the_engine_accepts(self):
        doc = json.loads(self.files[cl.PLACEHOLDERS])
        self.assertEqual(set(doc["pictures"]), set(self.pack.pictures))
        for name, look in doc["pictures"].items():
            self.assertIn(look["shape"], cl.SHAPES, name)
            self.assertTrue(all(1 <= v <= 4096 for v in look["size"]), name)

    def test_contours_read_back_as_the_drawn_picture(self):
        # Vertex 1 and vertex 3 are the lower-left and upper-right corners of the collision box.
        arm = json.loads(self.files["Animation/ZQV_Enemy_AnimalArmature2.ExportJson"])
        contour = arm["pictures"]["dianjuche_1.png"]["contours"][0]
        p1, p3 = contour[1], contour[3]
        self.assertLess(p1[0], p3[0])
        self.assertLess(p1[1], p3[1])
        self.assertEqual(arm["anchor"], [0.5, 0])  # enemies stand on the middle of their bottom edge

    def test_a_key_that_leaves_a_value_out_keeps_the_previous_one(self):
        keys = cl.motion_keys([{"at": 0, "alpha": 0, "y": 300}, {"at": 0.5, "y": 0}, {"at": 1, "alpha": 255}], 10, "test")
        self.assertEqual([(f, p["y"], p["alpha"]) for f, p in keys], [(0, 300, 0), (5, 0, 0), (10, 0, 255)])

    def test_warning_banner_takes_three_seconds(self):
        warning = json.loads(self.files["Animation/ZQV_Effect_WaringArmature.ExportJson"])["movements"][0]
        self.assertTrue(warning["loop"])
        self.assertEqual(6 * warning["frames"], 180)


class CheckerTest(PackFixture):
    def test_generated_pack_passes(self):
        self.generate()
        self.assertEqual(quiet(check.main, ["--assets", str(self.assets)]), 0)

    def test_a_missing_widget_fails(self):
        self.generate()
        path = self.assets / "ZQV_UI" / "ZQV_UI_revive.ExportJson"
        doc = json.loads(path.read_text())
        doc["root"]["children"] = [c for c in doc["root"]["children"] if c["name"] != "Button_bcbs"]
        path.write_text(json.dumps(doc))
        self.assertEqual(quiet(check.main, ["--assets", str(self.assets)]), 1)

    def test_a_missing_frame_event_fails(self):
        self.generate()
        path = self.assets / "Animation" / "ZQV_Effect_Laser_Armature1.ExportJson"
        doc = json.loads(path.read_text())
        for m in doc["movements"]:
            m.pop("events", None)
        path.write_text(json.dumps(doc))
        self.assertEqual(quiet(check.main, ["--assets", str(self.assets)]), 1)

    def test_a_picture_without_placeholder_or_file_fails(self):
        self.generate()
        path = self.assets / cl.PLACEHOLDERS
        doc = json.loads(path.read_text())
        del doc["pictures"]["bg3.jpg"]
        path.write_text(json.dumps(doc))
        self.assertEqual(quiet(check.main, ["--assets", str(self.assets)]), 1)
        (self.assets / "bg3.jpg").write_bytes(b"real picture")
        self.assertEqual(quiet(check.main, ["--assets", str(self.assets)]), 0)


if __name__ == "__main__":
    unittest.main()
