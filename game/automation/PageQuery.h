// What the browser build's page (and its headless-browser test) may ask the running game:
// "dump" the state dump as JSON, "widget NAME" where the visible widget of that name is (its
// centre in design points, {"x":..,"y":..}), or "null" when there is none; "invincible on" / "off"
// the scripts' testing aid for the running battle (true, or false without a battle).
#pragma once

#include <string>

std::string pageQuery(const std::string& what);
