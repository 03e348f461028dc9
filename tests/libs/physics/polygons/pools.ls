// Every free list the polygon algorithms take records from is as long after a call as before it once
// the pools are warm (the call's results disposed), for simple and self-crossing rings alike; the
// simple decomposition's pair hash and working sets end empty, also when three edges cross at one
// point and its crossing record changes hands.
package {
  import lumio.display.Sprite;

  import vodi.geom.GeomPoly;
  import vodi.geom.GeomPolyList;
  import vodi.geom.Vec2;
  import vpp_vodi.geom.*;
  import vpp_vodi.util.*;

  public class pools extends Sprite {
    private static function poly(coords:Array):GeomPoly {
      var ret:GeomPoly = new GeomPoly();
      for (var i:int = 0; i < coords.length; i += 2) ret.push(Vec2.weak(coords[i], coords[i + 1]));
      return ret.skipForward(1);
    }

    private static function count(head:*, link:String = "next"):int {
      var n:int = 0;
      for (; head != null; head = head[link]) n++;
      return n;
    }

    // The length of every free list, by name.
    private static function sizes():Object {
      return {vertices: count(VPP_GeomVert.vpp_pool), iterators: count(VPP_GeomVertexIterator.vpp_pool),
              vec2: count(VPP_PubPool.poolVec2, "vpp_pool"), vec2Records: count(VPP_Vec2.vpp_pool),
              polygons: count(VPP_PubPool.poolGeomPoly, "vpp_pool"),
              sweepPoints: count(VPP_SimpleVert.vpp_pool), sweepEdges: count(VPP_SimpleSeg.vpp_pool),
              sweepEvents: count(VPP_SimpleEvent.vpp_pool), pairEntries: count(Hashable2_Boolfalse.vpp_pool),
              partitionVertices: count(VPP_PartitionVertex.vpp_pool), partitions: count(VPP_PartitionedPoly.vpp_pool),
              pairs: count(VPP_PartitionPair.vpp_pool), simplifyVertices: count(VPP_SimplifyV.vpp_pool),
              simplifyRanges: count(VPP_SimplifyP.vpp_pool), cutRecords: count(VPP_CutVert.vpp_pool),
              cutCrossings: count(VPP_CutInt.vpp_pool),
              pointSetNodes: count(VPP_Set_VPP_SimpleVert.vpp_pool), edgeSetNodes: count(VPP_Set_VPP_SimpleSeg.vpp_pool),
              eventSetNodes: count(VPP_Set_VPP_SimpleEvent.vpp_pool),
              statusNodes: count(VPP_Set_VPP_PartitionVertex.vpp_pool), pairSetNodes: count(VPP_Set_VPP_PartitionPair.vpp_pool),
              vertexNodes: count(VNPNode_VPP_GeomVert.vpp_pool), partitionVertexNodes: count(VNPNode_VPP_PartitionVertex.vpp_pool),
              partitionNodes: count(VNPNode_VPP_PartitionedPoly.vpp_pool), eventNodes: count(VNPNode_VPP_SimpleEvent.vpp_pool),
              pointNodes: count(VNPNode_VPP_SimpleVert.vpp_pool), cutNodes: count(VNPNode_VPP_CutVert.vpp_pool),
              crossingNodes: count(VNPNode_VPP_CutInt.vpp_pool), rangeNodes: count(VNPNode_VPP_SimplifyP.vpp_pool),
              publicNodes: count(VNPNode_VPP_GeomPoly.vpp_pool)};
    }

    // The names of the lists whose length changed, or "as before".
    private static function changed(before:Object, after:Object):String {
      var names:Array = [];
      for (var name:String in before) {
        if (before[name] != after[name]) names.push(name + " " + before[name] + " -> " + after[name]);
      }
      names.sort();
      return names.length == 0 ? "as before" : names.join(", ");
    }

    private static function disposeAll(result:*):void {
      if (result is GeomPolyList) {
        var list:GeomPolyList = result;
        while (!list.empty()) list.pop().dispose();
      } else if (result is GeomPoly) {
        GeomPoly(result).dispose();
      }
    }

    public function pools() {
      var star:Array = [];
      for (var i:int = 0; i < 7; i++) {
        var angle:Number = i * 4 * Math.PI / 7;
        star.push(Math.round(100 * Math.cos(angle)) / 10, Math.round(100 * Math.sin(angle)) / 10);
      }
      var rings:Array = [["comb", [0, 0, 5, 0, 5, 3, 4, 3, 4, 1, 3, 1, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3]],
                         ["bow-tie", [0, 0, 2, 2, 2, 0, 0, 2]], ["seven-pointed star crossing itself", star],
                         ["three edges through (0,0)", [-2, -1, 2, 1, 2, -1, -2, 1, 0, -3, 0, 3]]];
      var calls:Array = [["isSimple", function(p:GeomPoly):* { return p.isSimple(); }],
                         ["simple", function(p:GeomPoly):* { return p.simpleDecomposition(); }],
                         ["monotone", function(p:GeomPoly):* { return p.monotoneDecomposition(); }],
                         ["triangles", function(p:GeomPoly):* { return p.triangularDecomposition(true); }],
                         ["convex", function(p:GeomPoly):* { return p.convexDecomposition(true); }],
                         ["simplify", function(p:GeomPoly):* { return p.simplify(0.5); }],
                         ["cut", function(p:GeomPoly):* { return p.cut(Vec2.weak(-10, 1.5), Vec2.weak(10, 1.7)); }],
                         ["walk", function(p:GeomPoly):* { for (var it:* = p.iterator(); it.hasNext(); it.next()) {} }]];
      for each (var ring:Array in rings) {
        var p:GeomPoly = poly(ring[1]);
        var line:Array = [];
        for each (var call:Array in calls) {
          disposeAll(call[1](p));
          var before:Object = sizes();
          disposeAll(call[1](p));
          line.push(call[0] + " " + changed(before, sizes()));
        }
        trace(ring[0] + ":", line.join("; "));
        trace("  pair hash entries", VPP_Simple.inthash.cnt, "sets empty", VPP_Simple.vertices.empty(), VPP_Simple.queue.empty(),
              VPP_Simple.ints.empty(), VPP_Simple.sweep.tree.empty(), "status empty", VPP_Monotone.edges.empty(),
              "cut lists empty", VPP_Cutter.ints.length, VPP_Cutter.paths.length);
      }
    }
  }
}
