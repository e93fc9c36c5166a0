#include "menus/PracticeReplayButtons.h"

#include "menus/MenuLayout.h"
#include "menus/PracticeChooser.h"
#include "menus/ReplayPanel.h"
#include "menus/SeclectPassScene.h"
#include "replay/TextButton.h"

using namespace engine;

void PracticeReplayButtons::addTo(SeclectPassScene* map) {
    // The free corners of the bottom row, beside "Play".
    const Size size{100, 60};
    TextButton::create(map, "Button_practice", "Practice", {62, 55}, size, {70, 110, 170, 255}, [map] {
        MenuLayout::playButtonSound();
        PracticeChooser::create(map);
    }, 18);
    TextButton::create(map, "Button_replays", "Replays", {418, 55}, size, {70, 150, 120, 255}, [map] {
        MenuLayout::playButtonSound();
        ReplayPanel::create(map);
    }, 18);
}
