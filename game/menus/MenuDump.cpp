#include "menus/MenuDump.h"

#include "automation/DumpRegistry.h"
#include "menus/FirstScene.h"
#include "menus/SeclectPassScene.h"

void MenuDump::install() {
    DumpRegistry::addSceneFields([](const engine::Node& node, DumpValue& fields) {
        if (auto* map = dynamic_cast<const SeclectPassScene*>(&node)) map->dumpFields(fields);
        if (auto* title = dynamic_cast<const FirstScene*>(&node)) title->dumpFields(fields);
    });
}
