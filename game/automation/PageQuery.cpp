/*
 * Answers a text request about the running game with a piece of JSON text, choosing by the
 * request's wording. The dump and widget requests only read state, while the invincible ones set a
 * flag on the running battle. A request it does not know gets "null".
 */
#include "automation/PageQuery.h"

#include "automation/ScriptRunner.h"
#include "automation/StateDump.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

std::string pageQuery(const std::string& what) {
    if (what == "dump") return StateDump::capture().toJson();
    const std::string widgetAsk = "widget ";
    if (what.rfind(widgetAsk, 0) == 0) {
        engine::Director& director = engine::Director::instance();
        engine::Scene* scene = director.getRunningScene();
        bool hidden = false;
        // During a scene change no widget is looked up, so the answer is "null", the same as for a
        // widget that is not found.
        engine::ui::Widget* widget = scene && !director.isInTransition()
                                         ? ScriptRunner::visibleWidget(scene, what.substr(widgetAsk.size()), hidden)
                                         : nullptr;
        if (!widget) return "null";
        engine::Size size = widget->getContentSize();
        engine::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        return "{\"x\":" + std::to_string(centre.x) + ",\"y\":" + std::to_string(centre.y) + "}";
    }
    if (what == "invincible on" || what == "invincible off") {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return "false";
        battle->scriptInvincible = what == "invincible on";
        return "true";
    }
    return "null";
}
