// Which build of the game this is, as far as playing a battle goes: a hash over the game's and
// the engine's sources and the content pack they were built with (generated at build time).
#pragma once

const char* buildIdentity();
