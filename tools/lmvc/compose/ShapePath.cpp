/*
 * Parses path text into contours of twip points and cuts cubic curves into quadratic ones. A
 * scanner hands out command letters and numbers, while the parser keeps the current point, the
 * contour's start and the command in force, which repeats for further numbers. Positions stay in
 * unrounded pixels until an edge is stored, then go through the range-checked conversion to twips.
 * Cubics are scaled to twips first and halved recursively, the same cut that other callers reach
 * through appendCubicAsQuadratics.
 */
#include "tools/lmvc/compose/ShapePath.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/lmvc/compose/HeaderValues.h"
#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// Carries no unit of its own: parsePath uses it for pixels, appendCubic for twips.
struct PointF {
  double x = 0;
  double y = 0;
};

PointF mid(PointF a, PointF b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Reads the numbers of a path text one after the other.
class PathScanner {
 public:
  explicit PathScanner(std::string_view text) : text_(text) {}

  void skipSeparators() {
    while (at_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == ',')) ++at_;
  }
  [[nodiscard]] bool done() {
    skipSeparators();
    return at_ >= text_.size();
  }
  [[nodiscard]] bool atCommand() {
    skipSeparators();
    // 'e' and 'E' belong to exponents, so they are not taken as commands. Other letters are, and
    // parsePath refuses the ones it does not know.
    return at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])) && text_[at_] != 'e' &&
           text_[at_] != 'E';
  }
  char command() { return text_[at_++]; }
  double number() {
    skipSeparators();
    // strtod needs a terminated string, which a string_view does not promise. Copying at most 64
    // characters keeps the cost of a number independent of the length of the path.
    const std::string rest(text_.substr(at_, 64));
    char* end = nullptr;
    const double value = std::strtod(rest.c_str(), &end);
    // strtod stops where the number ends, so "10-5" reads as 10 and then -5. It also accepts "nan"
    // and turns overflow into infinity, hence the finite test.
    if (end == rest.c_str() || !std::isfinite(value)) fail("expected a number");
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return value;
  }
  [[noreturn]] void fail(const std::string& message) const {
    throw ComposeError("path position " + std::to_string(at_) + ": " + message);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

Point twipsOf(PointF p) { return {pixelsToTwips(p.x), pixelsToTwips(p.y)}; }

Point rounded(PointF twips) { return {std::llround(twips.x), std::llround(twips.y)}; }

// Cuts a cubic curve into quadratic ones: halves until the distance between the cubic and the
// quadratic through the mean of its control points stays within a twip (`sqrt(3)/36` times the
// third difference bounds it).
// Points in twips.
void appendCubic(PointF p0, PointF p1, PointF p2, PointF p3, int depth, std::vector<PathEdge>& out) {
  const double dx = p3.x - 3 * p2.x + 3 * p1.x - p0.x;
  const double dy = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
  // Halving a cubic divides its third difference by 8. For (0,0), (0,300), (300,300), (300,0) the
  // difference is 600 and the error 28.9; two levels bring it to 3.6 and 0.45, so four quadratics
  // result.
  const double error = std::sqrt(dx * dx + dy * dy) * std::sqrt(3.0) / 36;
  // The depth limit ends the recursion for extreme input, at no more than 4096 pieces for one
  // curve.
  if (error <= 1 || depth >= 12) {
    // Exact when the cubic is really a quadratic: (0,0), (20,40), (40,40), (60,0) gives the
    // control point (30,60).
    const PointF control{(3 * (p1.x + p2.x) - p0.x - p3.x) / 4, (3 * (p1.y + p2.y) - p0.y - p3.y) / 4};
    out.push_back({true, rounded(control), rounded(p3)});
    return;
  }
  // Splits at the halfway point (de Casteljau). Both halves share `middle`, so they still meet
  // after rounding, and they are appended in drawing order because an edge starts where the
  // previous one ended.
  const PointF a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
  const PointF ab = mid(a, b), bc = mid(b, c);
  const PointF middle = mid(ab, bc);
  appendCubic(p0, a, ab, middle, depth + 1, out);
  appendCubic(middle, bc, c, p3, depth + 1, out);
}

}  // namespace

void appendCubicAsQuadratics(const double (&p)[4][2], std::vector<PathEdge>& out) {
  appendCubic({p[0][0], p[0][1]}, {p[1][0], p[1][1]}, {p[2][0], p[2][1]}, {p[3][0], p[3][1]}, 0, out);
}

std::vector<Contour> parsePath(std::string_view text) {
  PathScanner scan(text);
  std::vector<Contour> contours;
  // Kept in unrounded pixels so that relative steps do not drift: three "h 0.03" steps end at 0.09
  // px, or 2 twips, where adding up rounded steps would give 3.
  PointF current;
  PointF start;
  char command = 0;
  while (!scan.done()) {
    if (scan.atCommand()) {
      command = scan.command();
    } else if (command == 0) {
      scan.fail("expected a command");
    }
    const bool relative = std::islower(static_cast<unsigned char>(command));
    // Relative points are measured from `current`, which changes only once the command's end point
    // is assigned. The control points of q and c must therefore be read before that.
    const auto point = [&] {
      const double x = scan.number();
      const double y = scan.number();
      return relative ? PointF{current.x + x, current.y + y} : PointF{x, y};
    };
    const auto edges = [&]() -> std::vector<PathEdge>& {
      // Reached by drawing commands before the first M, when there is no contour to append to.
      if (contours.empty()) scan.fail("a path starts with M");
      return contours.back().edges;
    };
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M':
        current = start = point();
        contours.push_back({twipsOf(current), {}});
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        current = point();
        edges().push_back({false, {}, twipsOf(current)});
        break;
      case 'H': {
        const double x = scan.number();
        current.x = relative ? current.x + x : x;
        edges().push_back({false, {}, twipsOf(current)});
        break;
      }
      case 'V': {
        const double y = scan.number();
        current.y = relative ? current.y + y : y;
        edges().push_back({false, {}, twipsOf(current)});
        break;
      }
      case 'Q': {
        const PointF control = point();
        current = point();
        edges().push_back({true, twipsOf(control), twipsOf(current)});
        break;
      }
      case 'C': {
        const PointF from = current;
        const PointF c1 = point();
        const PointF c2 = point();
        current = point();
        // Checked conversions first: the cut works on twips.
        for (const PointF p : {c1, c2, current}) static_cast<void>(twipsOf(p));
        const double t = kTwipsPerPixel;
        const double points[4][2] = {{from.x * t, from.y * t}, {c1.x * t, c1.y * t}, {c2.x * t, c2.y * t}, {current.x * t, current.y * t}};
        appendCubicAsQuadratics(points, edges());
        break;
      }
      case 'Z':
        // Compared in twips, so a gap that rounds away adds no zero-length edge.
        if (twipsOf(current) != twipsOf(start)) edges().push_back({false, {}, twipsOf(start)});
        current = start;
        // Forces a letter after Z, since numbers alone would have no command to repeat. A drawing
        // command without a new M goes on in the same contour from its start.
        command = 0;
        break;
      default:
        scan.fail(std::string("unknown command '").append(1, command).append(1, '\''));
    }
  }
  return contours;
}

}  // namespace lmvc
