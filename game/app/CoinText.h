// How every coin count is shown: left-padded with zeros to six digits; longer numbers whole.
#pragma once

#include <string>

/// "000042" for 42, "1234567" for 1234567; negative counts show as "000000".
std::string coinText(int coins);
