// The twin of shapes_bench.ls over Box2D: the same 100,000 seeded convex polygons (the same
// generator and libm), each given to b2PolygonShape::Set and ComputeMass at density 1; prints the
// kernel's name, milliseconds and the sum of the areas (Box2D's, in single precision).
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/physics/SeededUniform.h"

int main() {
    SeededUniform random;
    std::vector<int> counts;
    std::vector<double> coords;
    for (int i = 0; i < 100000; ++i) {
        int n = 3 + static_cast<int>(random.uniform() * 6);
        double radius = 1 + random.uniform() * 999;
        double cx = (random.uniform() - 0.5) * radius;
        double cy = (random.uniform() - 0.5) * radius;
        double step = 2 * M_PI / n;
        counts.push_back(n);
        for (int k = 0; k < n; ++k) {
            double angle = step * (k + 0.5 * random.uniform());
            coords.push_back(cx + radius * std::cos(angle));
            coords.push_back(cy + radius * std::sin(angle));
        }
    }
    auto start = std::chrono::steady_clock::now();
    double sum = 0;
    size_t at = 0;
    b2Vec2 points[b2_maxPolygonVertices];
    for (int n : counts) {
        for (int k = 0; k < n; ++k, at += 2) points[k].Set(static_cast<float>(coords[at]), static_cast<float>(coords[at + 1]));
        b2PolygonShape polygon;
        polygon.Set(points, n);
        b2MassData mass;
        polygon.ComputeMass(&mass, 1.0f);
        sum += mass.mass + 1e-9 * (mass.center.x + mass.center.y + mass.I / mass.mass);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("polygons %lld %.17g\n", static_cast<long long>(ms), sum);
    return 0;
}
