// The twin of collide_bench.ls over Box2D: the same 1,000 seeded pairs per kind (the same generator
// and libm), each collided 1,000 times with b2CollideCircles, b2CollidePolygonAndCircle and
// b2CollidePolygons (polygon radius 0) into a manifold of its own, whose points keep their impulses
// by feature id as Box2D's contacts keep them from step to step (as the library's arbiters keep
// their contacts), then measured 1,000 times with b2Distance (with the radii), then its second shape
// cast at 1,000 times with RayCast along the same ray, then swept 1,000 times with b2TimeOfImpact
// along the same motion, then collided and cast at again on the first 100 pairs 10,000 times; prints
// per kernel its name, milliseconds and the number of touching (for distances: apart; for rays:
// hitting; for sweeps: impacting) calls.
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/physics/SeededUniform.h"

namespace {

struct Body {
    bool circle = false;
    b2CircleShape disc;
    b2PolygonShape polygon;
    b2Transform pose;
};

Body shape(SeededUniform& random, bool circle) {
    Body b;
    b.circle = circle;
    double radius = 0.5 + random.uniform();
    if (circle) {
        b.disc.m_radius = float(radius);
        return b;
    }
    int n = 3 + static_cast<int>(random.uniform() * 6);
    double step = 2 * M_PI / n;
    std::vector<b2Vec2> points;
    for (int k = 0; k < n; ++k) {
        double angle = step * (k + 0.5 * random.uniform());
        points.emplace_back(float(radius * std::cos(angle)), float(radius * std::sin(angle)));
    }
    b.polygon.Set(points.data(), n);
    b.polygon.m_radius = 0;
    return b;
}

// What Box2D's contact does after each manifold: a point whose feature id was in the last manifold
// keeps that point's impulses, and a new one starts from none.
void carryImpulses(const b2Manifold& old, b2Manifold& manifold) {
    for (int k = 0; k < manifold.pointCount; ++k) {
        b2ManifoldPoint& point = manifold.points[k];
        point.normalImpulse = 0;
        point.tangentImpulse = 0;
        for (int m = 0; m < old.pointCount; ++m) {
            if (old.points[m].id.key == point.id.key) {
                point.normalImpulse = old.points[m].normalImpulse;
                point.tangentImpulse = old.points[m].tangentImpulse;
                break;
            }
        }
    }
}

// Prints a kernel's row: its name, the milliseconds since `start` and its count of calls.
void report(const std::string& name, std::chrono::steady_clock::time_point start, int calls) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %lld %d\n", name.c_str(), static_cast<long long>(ms), calls);
}

}  // namespace

int main() {
    const char* names[] = {"circles", "circle-polygon", "polygons"};
    bool circles[][2] = {{true, true}, {true, false}, {false, false}};
    for (int kind = 0; kind < 3; ++kind) {
        SeededUniform random;
        std::vector<Body> first, second;
        std::vector<b2RayCastInput> rays;
        std::vector<double> aims;
        for (int i = 0; i < 1000; ++i) {
            Body a = shape(random, circles[kind][0]);
            Body b = shape(random, circles[kind][1]);
            double d = 2.5 * random.uniform();
            double t = 2 * M_PI * random.uniform();
            a.pose.Set(b2Vec2(0, 0), float(2 * M_PI * random.uniform()));
            b.pose.Set(b2Vec2(float(d * std::cos(t)), float(d * std::sin(t))), float(2 * M_PI * random.uniform()));
            first.push_back(a);
            second.push_back(b);
            b2RayCastInput ray;
            ray.p1.Set(float(-3 * std::cos(t)), float(-3 * std::sin(t)));
            ray.p2 = ray.p1 + 100 * b2Vec2(float(std::cos(t + 0.05)), float(std::sin(t + 0.05)));
            ray.maxFraction = 1;
            rays.push_back(ray);
            aims.push_back(t);
        }
        // The contacts or ray hits of the first `count` pairs, each `rounds` times, printed under `name`.
        auto collide = [&](const std::string& name, size_t count, int rounds) {
            std::vector<b2Manifold> manifolds(count);
            auto start = std::chrono::steady_clock::now();
            int touching = 0;
            for (int r = 0; r < rounds; ++r) {
                for (size_t i = 0; i < count; ++i) {
                    const Body& a = first[i];
                    const Body& b = second[i];
                    b2Manifold& manifold = manifolds[i];
                    const b2Manifold old = manifold;
                    if (kind == 0) b2CollideCircles(&manifold, &a.disc, a.pose, &b.disc, b.pose);
                    else if (kind == 1) b2CollidePolygonAndCircle(&manifold, &b.polygon, b.pose, &a.disc, a.pose);
                    else b2CollidePolygons(&manifold, &a.polygon, a.pose, &b.polygon, b.pose);
                    carryImpulses(old, manifold);
                    if (manifold.pointCount > 0) ++touching;
                }
            }
            report(name, start, touching);
        };
        auto cast = [&](const std::string& name, size_t count, int rounds) {
            auto start = std::chrono::steady_clock::now();
            int hits = 0;
            b2RayCastOutput output;
            for (int r = 0; r < rounds; ++r) {
                for (size_t i = 0; i < count; ++i) {
                    const Body& b = second[i];
                    const b2Shape& target = b.circle ? static_cast<const b2Shape&>(b.disc) : b.polygon;
                    if (target.RayCast(&output, rays[i], b.pose, 0)) ++hits;
                }
            }
            report(name, start, hits);
        };
        const std::string name = names[kind];
        collide(name, first.size(), 1000);
        std::vector<b2DistanceInput> inputs(first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            const Body& a = first[i];
            const Body& b = second[i];
            inputs[i].proxyA.Set(a.circle ? static_cast<const b2Shape*>(&a.disc) : &a.polygon, 0);
            inputs[i].proxyB.Set(b.circle ? static_cast<const b2Shape*>(&b.disc) : &b.polygon, 0);
            inputs[i].transformA = a.pose;
            inputs[i].transformB = b.pose;
            inputs[i].useRadii = true;
        }
        auto start = std::chrono::steady_clock::now();
        int apart = 0;
        b2DistanceOutput out;
        for (int r = 0; r < 1000; ++r) {
            for (const b2DistanceInput& input : inputs) {
                b2SimplexCache cache;
                cache.count = 0;
                b2Distance(&out, &cache, &input);
                if (out.distance > 0) ++apart;
            }
        }
        report(name + "-distance", start, apart);
        cast(name + "-ray", second.size(), 1000);
        std::vector<b2TOIInput> sweeps(first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            b2TOIInput& input = sweeps[i];
            input.proxyA = inputs[i].proxyA;
            input.proxyB = inputs[i].proxyB;
            const b2Transform& pa = first[i].pose;
            const b2Transform& pb = second[i].pose;
            b2Vec2 direction(float(std::cos(aims[i])), float(std::sin(aims[i])));
            input.sweepA = {b2Vec2_zero, pa.p, pa.p + 4 * direction, pa.q.GetAngle(), pa.q.GetAngle() + 1, 0};
            input.sweepB = {b2Vec2_zero, pb.p, pb.p, pb.q.GetAngle(), pb.q.GetAngle(), 0};
            input.tMax = 1;
        }
        start = std::chrono::steady_clock::now();
        int impacts = 0;
        b2TOIOutput toi;
        for (int r = 0; r < 1000; ++r) {
            for (const b2TOIInput& input : sweeps) {
                b2TimeOfImpact(&toi, &input);
                if (toi.state == b2TOIOutput::e_touching || toi.state == b2TOIOutput::e_overlapped) ++impacts;
            }
        }
        report(name + "-sweep", start, impacts);
        collide(name + "-cached", 100, 10000);
        cast(name + "-ray-cached", 100, 10000);
    }
    return 0;
}
