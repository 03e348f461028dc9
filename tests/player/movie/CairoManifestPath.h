/*
 * Replays path text as cairo path calls in a single pass. It tracks the current point, which H and
 * V need for their missing coordinate, and the subpath's start, to which Z returns.
 */
#pragma once

#include <cairo.h>

#include <cctype>
#include <cstdlib>

namespace lumio::testing {

// A movie manifest's path text in cairo: its M, L, H, V, Q and Z commands, in pixels.
inline void cairoManifestPath(cairo_t* cr, const char* d) {
    double x = 0, y = 0, sx = 0, sy = 0;
    const char* p = d;
    char command = 0;
    const auto number = [&p] {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        p = end;
        return v;
    };
    while (*p != 0) {
        while (*p == ' ') ++p;
        if (*p == 0) break;
        // Without a new letter the last command repeats, so "L1 2 3 4" draws two lines. After Z
        // the command is 0, and a number there ends the walk.
        if (std::isalpha(static_cast<unsigned char>(*p)) != 0) command = *p++;
        switch (command) {
            case 'M': x = sx = number(); y = sy = number(); cairo_move_to(cr, x, y); break;
            case 'L': x = number(); y = number(); cairo_line_to(cr, x, y); break;
            case 'H': x = number(); cairo_line_to(cr, x, y); break;
            case 'V': y = number(); cairo_line_to(cr, x, y); break;
            case 'Q': {
                const double cx = number(), cy = number(), ex = number(), ey = number();
                // Cairo has cubic curves only, so both control points lie two thirds of the way
                // from an end to the quadratic's: 0, 3, 6 gives 2 and 4.
                cairo_curve_to(cr, x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), ex + 2.0 / 3 * (cx - ex),
                               ey + 2.0 / 3 * (cy - ey), ex, ey);
                x = ex;
                y = ey;
                break;
            }
            case 'Z': cairo_close_path(cr); x = sx; y = sy; command = 0; break;
            default: return;
        }
    }
}

}  // namespace lumio::testing
