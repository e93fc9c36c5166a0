#include "menus/PracticeReplayButtons.h"

#include "menus/MenuLayout.h"
#include "menus/PracticeChooser.h"
#include "menus/ReplayPanel.h"
#include "menus/SeclectPassScene.h"
#include "replay/TextButton.h"

using namespace engine;

void PracticeReplayButtons::addTo(SeclectPassScene* map) {
    // The free strip between the level picture's upgrade button and the row of levels, at its two
    // ends (so in reading order they come after the upgrade button and before the levels).
    const Size size{104, 40};
    TextButton::create(
        map, "Button_practice", "Practice", {62, 444}, size, {70, 110, 170, 255},
        [map] {
            MenuLayout::playButtonSound();
            PracticeChooser::create(map);
        },
        18);
    TextButton::create(
        map, "Button_replays", "Replays", {418, 444}, size, {70, 150, 120, 255},
        [map] {
            MenuLayout::playButtonSound();
            ReplayPanel::create(map);
        },
        18);
}
