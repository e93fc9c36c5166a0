// The enemies' hit points and displayed levels by row and level (1 to 6).
#pragma once

#include <array>

/// Hit points: five rows of six levels.
extern const std::array<int, 30> enemyBlood;
/// Displayed levels: row 0 ordinary enemies, 1 mid-bosses (plus the scene's mid-boss bonus),
/// 2 bosses (plus the scene's boss bonus).
extern const std::array<int, 18> enemyLv;

/// enemyBlood of `row` at `level` (a level outside 1 to 6 reads the nearest one).
int enemyBloodAt(int row, int level);
/// enemyLv of `row` at `level`, the same way.
int enemyLvAt(int row, int level);
