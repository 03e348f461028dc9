// VertexData.copyTo of 10,000 quads (40,000 vertices of the mesh layout: position, texture
// coordinates, colour) into another VertexData through a matrix, compiled ahead of time with the scene
// graph library: prints the milliseconds of one copy (the best of the runs) and a checksum of the
// copied positions; VertexCopyTwin.cpp does the same over the same interleaved bytes in C++.
import lumio.geom.Matrix;
import lumio.utils.getTimer;

import skylark.rendering.MeshEffect;
import skylark.rendering.VertexData;

const QUADS:int = 10000;
const RUNS:int = 40;

var source:VertexData = new VertexData(MeshEffect.VERTEX_FORMAT, QUADS * 4);
for (var i:int = 0; i < QUADS * 4; ++i) {
  source.setPoint(i, "position", i % 100, int(i / 100));
  source.setPoint(i, "texCoords", (i & 1), (i >> 1) & 1);
}
source.colorize("color", 0x336699, 1.0);
var target:VertexData = new VertexData(MeshEffect.VERTEX_FORMAT, QUADS * 4);
var matrix:Matrix = new Matrix(0.5, 0.25, -0.25, 0.5, 10, 20);

var best:Number = Number.MAX_VALUE;
for (var run:int = 0; run < RUNS; ++run) {
  var start:int = getTimer();
  source.copyTo(target, 0, matrix);
  best = Math.min(best, getTimer() - start);
}
var checksum:Number = 0;
for (var v:int = 0; v < QUADS * 4; v += 97) checksum += target.getFloat(v, "position");
trace("copyTo", best, checksum);
