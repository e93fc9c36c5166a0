/*
 * Registers one writer that tests a dumped node against each menu scene type and lets the matching
 * scene add its own fields. For the level map it also nests the daily panel's state under "daily".
 */
#include "menus/MenuDump.h"

#include "app/Global.h"
#include "automation/DumpRegistry.h"
#include "menus/FirstScene.h"
#include "menus/InsetScene.h"
#include "menus/PintuScene.h"
#include "menus/ReceivingDaily.h"
#include "menus/SeclectPassScene.h"
#include "menus/WinInsetScene.h"

void MenuDump::install() {
    DumpRegistry::addSceneFields([](const engine::Node& node, DumpValue& fields) {
        if (auto* map = dynamic_cast<const SeclectPassScene*>(&node)) {
            map->dumpFields(fields);
            ReceivingDaily* daily = Global::instance()->dailyLayer.get();
            DumpValue panel;
            // The daily layer is held globally, so its parent is compared to report it under the
            // map it hangs on. Otherwise "daily" is still set, from a default DumpValue.
            if (daily && daily->getParent() == map) {
                panel = DumpValue::object();
                daily->dumpFields(panel);
            }
            fields.set("daily", std::move(panel));
        }
        if (auto* pictures = dynamic_cast<const PintuScene*>(&node)) pictures->dumpFields(fields);
        if (auto* title = dynamic_cast<const FirstScene*>(&node)) title->dumpFields(fields);
        if (auto* story = dynamic_cast<const InsetScene*>(&node)) story->dumpFields(fields);
        if (auto* ending = dynamic_cast<const WinInsetScene*>(&node)) ending->dumpFields(fields);
    });
}
