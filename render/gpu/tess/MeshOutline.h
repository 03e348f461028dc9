#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

// The outline of a triangle mesh: the edges that bound its area, where a renderer drawing one
// sample a pixel ramps the coverage across the edge in the shaders. Each edge is a triple of
// vertex indices: its two ends and the third corner of its triangle, which lies inside.

// Names every vertex the triangles name by the first vertex (in x order) at the same position
// within a rounding error, as the tessellator makes a crossing once from each of its segments:
// an outline vertex then moves with every triangle that meets there.
void joinSamePlaces(const std::vector<float>& positions, std::vector<uint16_t>& triangles);

// A fill's outline (of triangles whose places are joined): the edges of one triangle only. Of a
// vertical edge (on a cut between the tessellator's strips, where triangles of the two sides may
// meet at a vertex of one side only) the pieces the other side's triangles do not reach.
[[nodiscard]] std::vector<uint16_t> fillOutline(const std::vector<float>& positions,
                                                const std::vector<uint16_t>& triangles);

// A stroke's outline: the edges of one triangle only between two vertices pushed out the same way
// (their offset normals agree), the sides of the stroke, its round caps and its joins. An edge
// across the stroke (normals opposed) or to a vertex on the centre line (no normal) is inside.
[[nodiscard]] std::vector<uint16_t> strokeOutline(const float* normals, const uint16_t* triangles, int32_t indexCount);

}  // namespace lumio
