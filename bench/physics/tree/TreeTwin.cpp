// The twin of tree_bench.ls over Box2D's dynamic tree: the same 5,000 seeded boxes (the same generator
// and order of draws), each a proxy made by CreateProxy before the clock starts; then the same 200
// frames of 1,000 moves of up to 2 px each way, each box passed to MoveProxy. Two runs:
//  - "tree": at 40 px a metre, each move with its displacement, so Box2D widens a box by its fixed
//    0.1 m (4 px) and by four times the displacement in its direction (its own rule);
//  - "tree-rule": at 30 px a metre with no displacement, so Box2D widens a box by 3 px on every side
//    and by nothing else, the tree phase's rule: it re-places the leaves the phase re-places (up to
//    rounding in single precision), and its time is the same work as the phase's.
// Prints, per run, its name, the frames' milliseconds and the number of proxies re-inserted.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/physics/SeededUniform.h"

namespace {

struct Mover {
    double x = 0, y = 0;
    double halfWidth = 0, halfHeight = 0;
    int32 proxy = 0;

    b2AABB box(double pixelsPerMetre) const {
        b2AABB b;
        b.lowerBound.Set(float((x - halfWidth) / pixelsPerMetre), float((y - halfHeight) / pixelsPerMetre));
        b.upperBound.Set(float((x + halfWidth) / pixelsPerMetre), float((y + halfHeight) / pixelsPerMetre));
        return b;
    }
};

void run(const char* name, double pixelsPerMetre, bool withDisplacement) {
    SeededUniform random;
    b2DynamicTree tree;
    std::vector<Mover> movers(5000);
    for (Mover& m : movers) {
        m.x = 2000 * random.uniform();
        m.y = 2000 * random.uniform();
        if (random.uniform() < 0.5) {
            m.halfWidth = m.halfHeight = 2 + 10 * random.uniform();
        } else {
            m.halfWidth = (4 + 20 * random.uniform()) / 2;
            m.halfHeight = (4 + 20 * random.uniform()) / 2;
        }
        m.proxy = tree.CreateProxy(m.box(pixelsPerMetre), nullptr);
    }
    auto start = std::chrono::steady_clock::now();
    int replaced = 0;
    size_t next = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (int k = 0; k < 1000; ++k) {
            Mover& m = movers[next];
            double dx = 4 * random.uniform() - 2;
            double dy = 4 * random.uniform() - 2;
            m.x += dx;
            m.y += dy;
            b2Vec2 displacement(0, 0);
            if (withDisplacement) displacement.Set(float(dx / pixelsPerMetre), float(dy / pixelsPerMetre));
            if (tree.MoveProxy(m.proxy, m.box(pixelsPerMetre), displacement)) ++replaced;
            next = next + 1 == movers.size() ? 0 : next + 1;
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %lld %d\n", name, static_cast<long long>(ms), replaced);
}

}  // namespace

int main() {
    run("tree", 40, true);
    run("tree-rule", 30, false);
    return 0;
}
