/*
 * Finds the edges that bound a triangle mesh by counting how many triangles share each one: an
 * edge met once is on the outline, a repeated one is inside. Fills first have coincident vertices
 * joined under one index, because edges are matched by index and not by position. Their vertical
 * edges then get a second pass that compares spans along the cut. Strokes use offset normals to
 * discard the edges that run across them before counting.
 */
#include "render/gpu/tess/MeshOutline.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// An edge of a triangle: its ends, the third corner, and the key of its two ends.
struct MeshEdge {
    uint64_t key;
    uint16_t a, b, c;
};

// Puts the smaller index in the high half, so both directions of an edge give one key: (7, 3) and
// (3, 7) both become 3 above 7.
uint64_t edgeKey(uint32_t p, uint32_t q) { return p < q ? (uint64_t{p} << 32) | q : (uint64_t{q} << 32) | p; }

// The edges that occur once, in the order of their triangles.
std::vector<MeshEdge> singleEdges(std::vector<MeshEdge> edges) {
    // Sorting a copy brings equal keys together while the original keeps its triangle order for
    // the result.
    std::vector<MeshEdge> sorted = edges;
    std::sort(sorted.begin(), sorted.end(), [](const MeshEdge& x, const MeshEdge& y) { return x.key < y.key; });
    std::vector<uint64_t> repeated;
    for (size_t i = 1; i < sorted.size(); ++i) {
        // An edge met three times is recorded twice, which does no harm to the search. The list
        // comes out ascending, as binary_search needs.
        if (sorted[i].key == sorted[i - 1].key) repeated.push_back(sorted[i].key);
    }
    std::erase_if(edges,
                  [&](const MeshEdge& e) { return std::binary_search(repeated.begin(), repeated.end(), e.key); });
    return edges;
}

std::vector<uint16_t> triples(const std::vector<MeshEdge>& edges) {
    std::vector<uint16_t> out;
    out.reserve(3 * edges.size());
    for (const MeshEdge& e : edges) out.insert(out.end(), {e.a, e.b, e.c});
    return out;
}

}  // namespace

void joinSamePlaces(const std::vector<float>& positions, std::vector<uint16_t>& triangles) {
    const size_t count = positions.size() / 2;
    std::vector<uint32_t> place(count);
    std::vector<uint32_t> named;
    std::vector<bool> seen(count, false);
    // Collects the vertices in use once each, so unused ones can't lend their name to a place.
    for (const uint16_t v : triangles) {
        if (v < count && !seen[v]) {
            seen[v] = true;
            named.push_back(v);
        }
    }
    auto x = [&](uint32_t v) { return positions[2 * size_t{v}]; };
    auto y = [&](uint32_t v) { return positions[2 * size_t{v} + 1]; };
    // The tolerance grows with the coordinates: for two values near 100 it is about 0.0001 + 0.002
    // = 0.0021.
    auto near = [](float p, float q) { return std::fabs(p - q) <= 1e-4f + 1e-5f * (std::fabs(p) + std::fabs(q)); };
    std::sort(named.begin(), named.end(), [&](uint32_t p, uint32_t q) { return x(p) < x(q); });
    for (size_t i = 0; i < named.size(); ++i) {
        const uint32_t v = named[i];
        place[v] = v;
        // Walks back through the sorted vertices and stops at the first whose x is too far away,
        // which spares comparing all pairs.
        for (size_t j = i; j-- > 0 && near(x(named[j]), x(v));) {
            if (near(y(named[j]), y(v))) {
                // Takes the neighbour's name and not its index, so a chain of close vertices ends
                // up under one name. The neighbour comes earlier in the order, so its place is
                // already set.
                place[v] = place[named[j]];
                break;
            }
        }
    }
    for (uint16_t& v : triangles) v = static_cast<uint16_t>(place[v]);
}

std::vector<uint16_t> fillOutline(const std::vector<float>& positions, const std::vector<uint16_t>& triangles) {
    std::vector<MeshEdge> edges;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint16_t v[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        // Joining can collapse a triangle to a line. Its remaining edge would be counted twice and
        // would remove a neighbour's real outline edge.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
        for (int i = 0; i < 3; ++i) {
            edges.push_back({edgeKey(v[i], v[(i + 1) % 3]), v[i], v[(i + 1) % 3], v[(i + 2) % 3]});
        }
    }
    edges = singleEdges(std::move(edges));
    // A vertical edge lies on a cut between strips: the part of it that triangles on the other side
    // of the cut also reach is inside; what is left, between vertices on the cut, bounds the area.
    auto x = [&](uint16_t v) { return positions[2 * size_t{v}]; };
    auto y = [&](uint16_t v) { return positions[2 * size_t{v} + 1]; };
    std::vector<size_t> vertical;
    std::vector<MeshEdge> outline;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Vertical edges wait for the second pass: the two sides of a cut may be divided at
        // different vertices, so their keys need not match even where the edges overlap.
        if (x(edges[i].a) == x(edges[i].b)) {
            vertical.push_back(i);
        } else {
            outline.push_back(edges[i]);
        }
    }
    for (const size_t i : vertical) {
        const MeshEdge& e = edges[i];
        const bool right = x(e.c) > x(e.a);
        // The other side's edges on this cut, and the vertices on it.
        std::vector<std::pair<float, float>> covered;
        std::vector<uint16_t> onCut = {e.a, e.b};
        for (const size_t j : vertical) {
            const MeshEdge& q = edges[j];
            // Passes over edges on other cuts and those whose triangle lies on the same side,
            // which includes the edge itself.
            if (x(q.a) != x(e.a) || (x(q.c) > x(q.a)) == right) continue;
            covered.emplace_back(std::min(y(q.a), y(q.b)), std::max(y(q.a), y(q.b)));
            onCut.insert(onCut.end(), {q.a, q.b});
        }
        std::sort(onCut.begin(), onCut.end(), [&](uint16_t p, uint16_t q) { return y(p) < y(q); });
        const float low = std::min(y(e.a), y(e.b));
        const float high = std::max(y(e.a), y(e.b));
        // The pieces between consecutive vertices on the cut within the edge, each outside every
        // covered span.
        for (size_t k = 0; k + 1 < onCut.size(); ++k) {
            const float from = y(onCut[k]);
            const float to = y(onCut[k + 1]);
            // Vertices at equal heights make empty pieces, and the other side may reach past this
            // edge; both are skipped.
            if (from >= to || from < low || to > high) continue;
            // Spans end at vertices in the list, so testing the middle settles the whole piece.
            // For an edge from 0 to 10 with 0 to 4 covered, the piece 0 to 4 is dropped (middle 2)
            // and 4 to 10 is kept (middle 7).
            const float middle = 0.5f * (from + to);
            const bool inside = std::any_of(covered.begin(), covered.end(), [&](const std::pair<float, float>& span) {
                return span.first < middle && middle < span.second;
            });
            // The key can be 0 because the pieces are not matched again; triples reads the three
            // vertices alone.
            if (!inside) outline.push_back({0, onCut[k], onCut[k + 1], e.c});
        }
    }
    return triples(outline);
}

std::vector<uint16_t> strokeOutline(const float* normals, const uint16_t* triangles, int32_t indexCount) {
    auto sameWay = [&](uint16_t p, uint16_t q) {
        const float* n = normals + 2 * size_t{p};
        const float* m = normals + 2 * size_t{q};
        // Strictly positive, so a zero normal on either end fails too. Normals (0, 1) and (0.6,
        // 0.8) give 0.8 and pass; (0, 1) and (0, -1) give -1 and fail.
        return n[0] * m[0] + n[1] * m[1] > 0.0f;
    };
    std::vector<MeshEdge> edges;
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint16_t v[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (int i = 0; i < 3; ++i) {
            const uint16_t a = v[i];
            const uint16_t b = v[(i + 1) % 3];
            if (a != b && sameWay(a, b)) edges.push_back({edgeKey(a, b), a, b, v[(i + 2) % 3]});
        }
    }
    return triples(singleEdges(std::move(edges)));
}

}  // namespace lumio
