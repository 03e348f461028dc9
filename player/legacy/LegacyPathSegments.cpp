#include "player/legacy/LegacyPathSegments.h"

namespace lumio {

bool LegacyPathSegments::next(std::string& segment) {
    segment.clear();
    // A ':' opening a segment is skipped, unless a '/' follows it.
    while (!colonIsOrdinary_ && at_ < path_.size() && path_[at_] == ':' &&
           (at_ + 1 >= path_.size() || path_[at_ + 1] != '/')) {
        ++at_;
    }
    if (at_ >= path_.size()) return false;
    while (at_ < path_.size() && segment.size() < kMaxSegment) {
        const char c = path_[at_];
        const bool more = at_ + 1 < path_.size();
        if (c == '/') {
            ++at_;
            dotSyntax_ = false;
            break;
        }
        if (c == ':' && !colonIsOrdinary_ && (!more || path_[at_ + 1] != '/')) {
            ++at_;
            break;
        }
        if (dotSyntax_ && c == '.') {
            if (more && path_[at_ + 1] == '.') {
                // ".." is two ordinary characters, and the rest is slash syntax.
                segment += "..";
                at_ += 2;
                dotSyntax_ = false;
                continue;
            }
            ++at_;
            break;
        }
        segment += c;
        ++at_;
    }
    return true;
}

}  // namespace lumio
