// The tables of enemy hit points and levels.
#include "enemies/EnemyTables.h"

#include <algorithm>

const std::array<int, 30> enemyBlood = {
    240,  400,  1100, 2500,  2500,  2500, //
    300,  800,  1400, 4500,  4000,  4500, //
    220,  600,  1100, 3600,  4000,  3600, //
    750,  2000, 3500, 8000,  14000, 8000, //
    1500, 3500, 5000, 14000, 16000, 25000,
};

const std::array<int, 18> enemyLv = {
    1, 3, 5, 6,  8,  9, //
    2, 4, 7, 8,  8,  8, //
    3, 5, 8, 10, 12, 10,
};

namespace {
// Levels 0 and 9 read columns 0 and 5.
size_t levelColumn(int level) {
    return size_t(std::clamp(level, 1, 6) - 1);
}
} // namespace

// Row 2 at level 4 reads index 2 * 6 + 3 = 15, which is 3600. Clamping the row as well keeps the
// index inside the table.
int enemyBloodAt(int row, int level) {
    return enemyBlood[size_t(std::clamp(row, 0, 4)) * 6 + levelColumn(level)];
}

// Row 1 at level 3 reads index 6 + 2 = 8, which is 7.
int enemyLvAt(int row, int level) {
    return enemyLv[size_t(std::clamp(row, 0, 2)) * 6 + levelColumn(level)];
}
