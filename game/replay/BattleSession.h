// Where practice, recording and playback meet the battle's life: a practice step asked for on
// the level map or the command line waits for the next battle; each battle, once made, starts
// its practice (inside the settings sandbox), its recording or its playback; leaving the battle
// for a menu records the practice result, ends the recording or playback and closes the sandbox
// before the menu reads the settings.
#pragma once

enum class SceneId;
class MainScene;

class BattleSession {
public:
    /// The next battle starts at step `step` of its level (-1: from the start).
    static void requestPractice(int step);
    /// A battle is about to be made (start of MainScene::init, before it reads or writes a setting).
    static void battleStarting();
    /// The battle `scene` has been made, seeded with `seed` (end of MainScene::init).
    static void battleCreated(MainScene& scene, long seed);
    /// Scene `id` is about to be made (SceneFlow::make).
    static void sceneMade(SceneId id, int argument);
};
