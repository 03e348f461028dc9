#pragma once

#include <unicode/uchar.h>

namespace lumio::fonts::testing {

// Whether ICU (which carries a later Unicode) says the code point was assigned by Unicode 7.0.
inline bool assignedBy7(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    return u_charType(c) != U_UNASSIGNED && (age[0] < 7 || (age[0] == 7 && age[1] == 0));
}

}  // namespace lumio::fonts::testing
