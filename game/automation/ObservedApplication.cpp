// ObservedApplication: report, then do what the game does.
#include "automation/ObservedApplication.h"

void ObservedApplication::applicationDidEnterBackground() {
    if (observer_) observer_(true);
    GameApplication::applicationDidEnterBackground();
}

void ObservedApplication::applicationWillEnterForeground() {
    if (observer_) observer_(false);
    GameApplication::applicationWillEnterForeground();
}
