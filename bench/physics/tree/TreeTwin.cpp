// The twin of tree_bench.ls over Box2D's dynamic tree: the same 5,000 seeded boxes (the same generator
// and order of draws), in metres at 40 px a metre, each a proxy made by CreateProxy before the clock
// starts; then the same 200 frames of 1,000 moves of up to 2 px each way, each box passed to
// MoveProxy with its displacement. Box2D widens a box by its fixed 0.1 m (4 px) and by four times the
// displacement in its direction. Prints "tree", the frames' milliseconds and the number of proxies
// re-inserted.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/physics/SeededUniform.h"

namespace {

constexpr double kPixelsPerMetre = 40;

struct Mover {
    double x = 0, y = 0;
    double halfWidth = 0, halfHeight = 0;
    int32 proxy = 0;

    b2AABB box() const {
        b2AABB b;
        b.lowerBound.Set(float((x - halfWidth) / kPixelsPerMetre), float((y - halfHeight) / kPixelsPerMetre));
        b.upperBound.Set(float((x + halfWidth) / kPixelsPerMetre), float((y + halfHeight) / kPixelsPerMetre));
        return b;
    }
};

}  // namespace

int main() {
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
        m.proxy = tree.CreateProxy(m.box(), nullptr);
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
            if (tree.MoveProxy(m.proxy, m.box(), b2Vec2(float(dx / kPixelsPerMetre), float(dy / kPixelsPerMetre)))) {
                ++replaced;
            }
            next = next + 1 == movers.size() ? 0 : next + 1;
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("tree %lld %d\n", static_cast<long long>(ms), replaced);
    return 0;
}
