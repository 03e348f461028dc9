// The world walk of a debug drawer: a space, compound, body or shape drawn through the drawer's
// figure operations, with the settings of the public drawer read as each decision is taken. Every
// operation takes the transform arguments: the matrix (read only when `xnull` is false), its length
// scale (for the radii of circle shapes alone) and `xnull`. Derived data of the world (centres,
// world vertices, boxes, a body's axis) are brought up to date as the engine does on demand.
package vpp_vodi.util {
  import vodi.dynamics.ArbiterIterator;
  import vodi.phys.BodyList;
  import vodi.shape.ShapeList;
  import vodi.util.Debug;

  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_Space;

  public class VPP_DebugWalk {
    private var d:VPP_Debug = null;
    // The output lists of the culling queries and the work stack of compounds (last in, first
    // out), made on first need and kept; each is emptied before it is used, so a walk that an error
    // left leaves nothing for the next.
    private var bodyList:BodyList = null;
    private var shapeList:ShapeList = null;
    private var compoundstack:VNPList_VPP_Compound = null;

    public function VPP_DebugWalk(drawer:VPP_Debug) {
      d = drawer;
    }

    // Bodies (or with culling, what the broad phase finds in the drawer's world rectangle), then
    // the arbiters, then the constraints. The space's compounds are walked from the stack, so a
    // compound's own bodies come before those of its children, and siblings in reverse list order.
    public function space(space:VPP_Space, m:VPP_Mat23, xdet:Number, xnull:Boolean):void {
      var o:Debug = d.outer;
      var stack:VNPList_VPP_Compound;
      var c:VPP_Compound;
      if (o.cullingEnabled) {
        if (o.drawBodies && o.drawBodyDetail) {
          if (bodyList != null) bodyList.clear();
          bodyList = space.bphase.bodiesInAABB(d.iport, false, false, null, bodyList);
          while (!bodyList.empty()) {
            var found:VPP_Body = bodyList.shift().vpp_inner;
            if (found.outer.debugDraw) body(found, m, xdet, xnull);
          }
        } else if (o.drawBodies) {
          if (shapeList != null) shapeList.clear();
          shapeList = space.bphase.shapesInAABB(d.iport, false, false, null, shapeList);
          while (!shapeList.empty()) {
            var s:VPP_Shape = shapeList.shift().vpp_inner;
            if (VPP_Body(s.body).outer.debugDraw) shape(s, m, xdet, xnull);
          }
        }
      } else if (o.drawBodies) {
        bodies(space.bodies, m, xdet, xnull);
        stack = compounds(space.compounds);
        while (stack.head != null) {
          c = stack.pop_unsafe();
          bodies(c.bodies, m, xdet, xnull);
          push(stack, c.compounds);
        }
      }
      if (o.drawCollisionArbiters || o.drawFluidArbiters || o.drawSensorArbiters) {
        var it:ArbiterIterator = space.outer.arbiters.iterator();
        while (it.hasNext()) VPP_DebugArbiter.draw(d, it.next(), m, xnull);
      }
      if (o.drawConstraints) {
        constraints(space.constraints);
        stack = compounds(space.compounds);
        while (stack.head != null) {
          c = stack.pop_unsafe();
          constraints(c.constraints);
          push(stack, c.compounds);
        }
      }
    }

    // Child compounds first (depth first, siblings in list order), then its bodies and constraints,
    // whatever the settings say.
    public function compound(compound:VPP_Compound, m:VPP_Mat23, xdet:Number, xnull:Boolean):void {
      for (var node:VNPNode_VPP_Compound = compound.compounds.head; node != null; node = node.next) {
        this.compound(node.elt, m, xdet, xnull);
      }
      bodies(compound.bodies, m, xdet, xnull);
      constraints(compound.constraints);
    }

    // Its shapes, then with body detail: its centre of mass and box (when it has shapes), its
    // motion over the last step and its position.
    public function body(body:VPP_Body, m:VPP_Mat23, xdet:Number, xnull:Boolean):void {
      for (var node:VNPNode_VPP_Shape = body.shapes.head; node != null; node = node.next) {
        shape(node.elt, m, xdet, xnull);
      }
      if (!d.outer.drawBodyDetail) return;
      d.fig_colour(VPP_DebugColours.detail(VPP_DebugColours.tone(d, body)));
      if (body.shapes.head != null) {
        body.validate_worldCOM();
        d.t_mark(body.worldCOMx, body.worldCOMy, 1.0, m, xnull);
        body.validate_aabb();
        d.box_figure(body.aabb, m, xnull);
      }
      d.t_move(body.pre_posx, body.pre_posy, m, xnull);
      d.t_line(body.posx, body.posy, m, xnull);
      d.t_mark(body.posx, body.posy, 1.0, m, xnull);
    }

    // The outline of a shape on a body (a shape without one only has its colour asked for), its
    // angle indicator, then with shape detail its centre of mass and box.
    public function shape(shape:VPP_Shape, m:VPP_Mat23, xdet:Number, xnull:Boolean):void {
      var own:int = VPP_DebugColours.identity(d.outer.colour, shape.id);
      if (shape.body == null) return;
      var owner:VPP_Body = VPP_Body(shape.body);
      var colour:int = VPP_DebugColours.outline(own, VPP_DebugColours.tone(d, owner));
      d.fig_colour(colour);
      if (shape.type == VPP_Flags.id_ShapeType_CIRCLE) {
        var circle:VPP_Circle = shape.circle;
        shape.validate_worldCOM();
        var cx:Number = shape.worldCOMx;
        var cy:Number = shape.worldCOMy;
        d.t_map(cx, cy, m, xnull);
        d.fig_circle(d.mx, d.my, circle.radius * xdet);
        if (d.outer.drawShapeAngleIndicators) {
          owner.validate_axis();
          var r:Number = circle.radius;
          var cos:Number = owner.axisy;
          var sin:Number = owner.axisx;
          d.t_move(cx + 0.3 * r * cos, cy + 0.3 * r * sin, m, xnull);
          d.t_line(cx + r * cos, cy + r * sin, m, xnull);
        }
      } else {
        var polygon:VPP_Polygon = shape.polygon;
        polygon.gverts_validate();
        var first:VPP_Vec2 = polygon.gverts.next;
        d.t_move(first.x, first.y, m, xnull);
        for (var v:VPP_Vec2 = first.next; v != null; v = v.next) d.t_line(v.x, v.y, m, xnull);
        d.t_line(first.x, first.y, m, xnull);
        if (d.outer.drawShapeAngleIndicators) {
          shape.validate_worldCOM();
          d.t_move(shape.worldCOMx, shape.worldCOMy, m, xnull);
          d.t_line(first.x, first.y, m, xnull);
        }
      }
      if (d.outer.drawShapeDetail) {
        shape.validate_worldCOM();
        d.fig_colour(VPP_DebugColours.detail(colour));
        d.t_mark(shape.worldCOMx, shape.worldCOMy, 1.0, m, xnull);
        shape.aabb_validate();
        d.box_figure(shape.aabb, m, xnull);
      }
    }

    private function bodies(list:VNPList_VPP_Body, m:VPP_Mat23, xdet:Number, xnull:Boolean):void {
      for (var node:VNPNode_VPP_Body = list.head; node != null; node = node.next) {
        if (node.elt.outer.debugDraw) body(node.elt, m, xdet, xnull);
      }
    }

    // Active constraints drawn by themselves.
    private function constraints(list:VNPList_VPP_Constraint):void {
      for (var node:VNPNode_VPP_Constraint = list.head; node != null; node = node.next) {
        var c:VPP_Constraint = node.elt;
        if (c.active && c.outer.debugDraw) c.draw(d.outer);
      }
    }

    // The work stack, emptied, holding the given compounds.
    private function compounds(list:VNPList_VPP_Compound):VNPList_VPP_Compound {
      if (compoundstack == null) compoundstack = new VNPList_VPP_Compound();
      compoundstack.clear();
      push(compoundstack, list);
      return compoundstack;
    }

    private static function push(stack:VNPList_VPP_Compound, list:VNPList_VPP_Compound):void {
      for (var node:VNPNode_VPP_Compound = list.head; node != null; node = node.next) stack.add(node.elt);
    }
  }
}
