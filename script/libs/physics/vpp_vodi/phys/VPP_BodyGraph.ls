// The walks of the bodies a body reaches through its arbiters or its constraints: from the body,
// every arbiter whose kind bit is in the mask leads to its other body, every constraint to the
// bodies it visits, up to `depth` steps (-1 for no limit). The bodies met are gathered in a set
// ordered by id and handed out in the set's post-order, the body itself left out. The set and the
// walk's stack are shared scratch, so a walk must not start inside another.
package vpp_vodi.phys {
  import vodi.phys.Body;
  import vodi.phys.BodyList;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.util.VNPList_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VPP_Set_VPP_Body;

  public class VPP_BodyGraph {
    private static var met:VPP_Set_VPP_Body = null;
    private static var stack:VNPList_VPP_Body = null;
    private static var origin:VPP_Body = null;
    private static var gathered:BodyList = null;
    // The depth of the body whose constraints are visiting their bodies.
    private static var visitingDepth:int = 0;

    public function VPP_BodyGraph() {}

    private static function byId(a:VPP_Body, b:VPP_Body):Boolean {
      return a.id < b.id;
    }

    public static function interacting(body:VPP_Body, mask:int, depth:int, output:BodyList):BodyList {
      return walk(body, mask, depth, output);
    }

    public static function connected(body:VPP_Body, depth:int, output:BodyList):BodyList {
      return walk(body, 0, depth, output);
    }

    // Through arbiters of the mask's kinds, or through constraints for a mask of 0.
    private static function walk(body:VPP_Body, mask:int, depth:int, output:BodyList):BodyList {
      if (met == null) {
        met = new VPP_Set_VPP_Body();
        met.lt = byId;
        stack = new VNPList_VPP_Body();
      }
      met.insert(body);
      stack.add(body);
      body.graph_depth = 0;
      while (stack.head != null) {
        var a:VPP_Body = stack.pop_unsafe();
        if (a.graph_depth == depth) continue;
        if (mask == 0) {
          for (var c:VNPNode_VPP_Constraint = a.constraints.head; c != null; c = c.next) {
            visitingDepth = a.graph_depth;
            c.elt.outer.visitBodies(visited);
          }
          continue;
        }
        for (var node:VNPNode_VPP_Arbiter = a.arbiters.head; node != null; node = node.next) {
          var arb:VPP_Arbiter = node.elt;
          if ((arb.type & mask) != 0) meet(arb.b1 === a ? arb.b2 : arb.b1, a.graph_depth);
        }
      }
      origin = body;
      gathered = output == null ? new BodyList() : output;
      met.clear_with(gather);
      var ret:BodyList = gathered;
      origin = null;
      gathered = null;
      return ret;
    }

    private static function visited(b:Body):void {
      meet(b.vpp_inner, visitingDepth);
    }

    private static function meet(b:VPP_Body, fromDepth:int):void {
      if (met.has(b)) return;
      met.insert(b);
      stack.add(b);
      b.graph_depth = fromDepth + 1;
    }

    private static function gather(b:VPP_Body):void {
      if (b !== origin) gathered.add(b.outer);
    }
  }
}
