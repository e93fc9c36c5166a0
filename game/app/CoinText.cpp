/*
 * Turns a coin count into decimal text, padding only below six digits so the unsigned subtraction
 * cannot wrap.
 */
#include "app/CoinText.h"

std::string coinText(int coins) {
    std::string digits = std::to_string(coins < 0 ? 0 : coins);
    return digits.size() >= 6 ? digits : std::string(6 - digits.size(), '0') + digits;
}
