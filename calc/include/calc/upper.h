// Uppercasing, one code unit in and one out: Unicode's simple uppercase
// mapping, which keeps lengths fixed (ß stays ß). The table is made at build
// time from ICU (calc/tables/); it follows Unicode 15.0, so that the program's
// answers do not move with the ICU of the machine it was built on.
#pragma once

#include "calc/tables.h"

namespace yuanfen {

// The code unit's simple uppercase mapping.
inline char16_t ToUpper(char16_t c) { return tables::kUnits[c].upper; }

}  // namespace yuanfen
