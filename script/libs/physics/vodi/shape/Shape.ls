// The public shape over a VPP_Shape: each member brings the cache it needs up to date, forwards,
// and wraps what it returns. Members check no arguments: a null one fails with the runtime's
// null-reference error, and requests a kind cannot honour are ignored as told per member. Mutators
// return the shape.
package vodi.shape {
  import vodi.Config;
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.FluidProperties;
  import vodi.phys.Interactor;
  import vodi.phys.Material;

  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Material;
  import vpp_vodi.shape.VPP_Shape;

  public class Shape extends Interactor {
    public var vpp_inner:VPP_Shape = null;

    public function Shape() {}

    // What every kind's constructor ends with: the material and filter given, or defaults from the
    // pools (or new), and the built-in shape callback type.
    public static function finishShape(inner:VPP_Shape, material:Material, filter:InteractionFilter):void {
      if (material != null) {
        inner.immutable_midstep("Shape::material");
        inner.setMaterial(material.vpp_inner);
        material.vpp_inner.wrapper();
      } else {
        inner.material = VPP_Material.take();
      }
      if (filter != null) {
        inner.immutable_midstep("Shape::filter");
        inner.setFilter(filter.vpp_inner);
        filter.vpp_inner.wrapper();
      } else {
        inner.filter = VPP_InteractionFilter.take();
      }
      inner.insert_cbtype(VPP_CbType.ANY_SHAPE.vpp_inner);
    }

    // The body that owns the shape, or null; setting it moves the shape through the bodies' lists.
    public function get body():Body {
      var owner:VPP_Body = vpp_inner.body as VPP_Body;
      return owner == null ? null : owner.outer;
    }

    public function set body(body:Body):void {
      var current:Body = this.body;
      if (body === current) return;
      if (current != null) current.shapes.remove(this);
      if (body != null) body.shapes.add(this);
    }

    public function get type():ShapeType {
      return VPP_Shape.types[vpp_inner.type];
    }

    public function isCircle():Boolean {
      return vpp_inner.isCircle();
    }

    public function isPolygon():Boolean {
      return vpp_inner.isPolygon();
    }

    public function get castCircle():Circle {
      return isCircle() ? vpp_inner.circle.outer_zn : null;
    }

    public function get castPolygon():Polygon {
      return isPolygon() ? vpp_inner.polygon.outer_zn : null;
    }

    public function get area():Number {
      vpp_inner.validate_area_inertia();
      return vpp_inner.area;
    }

    public function get inertia():Number {
      vpp_inner.validate_area_inertia();
      return vpp_inner.inertia;
    }

    public function get angDrag():Number {
      vpp_inner.validate_angDrag();
      return vpp_inner.angDrag;
    }

    // The world box, brought up to date on each read while the shape has a body (the hook is
    // installed with the public box, the only reader that does not validate first).
    public function get bounds():AABB {
      if (vpp_inner.aabb.outer == null) vpp_inner.aabb._validate = vpp_inner.aabb_validate;
      return vpp_inner.aabb.wrapper();
    }

    // The world centre, shown afresh on each read (the last computed one while there is no body);
    // writes into it do not last.
    public function get worldCOM():Vec2 {
      if (vpp_inner.wrap_worldCOM == null) {
        var view:Vec2 = Vec2.get(vpp_inner.worldCOMx, vpp_inner.worldCOMy);
        view.vpp_inner._inuse = true;
        view.vpp_inner._immutable = true;
        view.vpp_inner._validate = vpp_inner.getworldCOM;
        vpp_inner.wrap_worldCOM = view;
      }
      return vpp_inner.wrap_worldCOM;
    }

    // The local centre: a write moves a circle's centre, and a polygon so that its centroid lands
    // there.
    public function get localCOM():Vec2 {
      if (vpp_inner.wrap_localCOM == null) vpp_inner.setupLocalCOM();
      return vpp_inner.wrap_localCOM;
    }

    public function set localCOM(localCOM:Vec2):void {
      vpp_inner.immutable_midstep("Shape::localCOM");
      this.localCOM.set(localCOM);
    }

    public function get material():Material {
      return vpp_inner.material.wrapper();
    }

    public function set material(material:Material):void {
      vpp_inner.immutable_midstep("Shape::material");
      vpp_inner.setMaterial(material.vpp_inner);
    }

    public function get filter():InteractionFilter {
      return vpp_inner.filter.wrapper();
    }

    public function set filter(filter:InteractionFilter):void {
      vpp_inner.immutable_midstep("Shape::filter");
      vpp_inner.setFilter(filter.vpp_inner);
    }

    // Made with density 1 and viscosity 1 on first demand.
    public function get fluidProperties():FluidProperties {
      vpp_inner.immutable_midstep("Shape::fluidProperties");
      if (vpp_inner.fluidProperties == null) vpp_inner.setFluid(new FluidProperties(1, 1).vpp_inner);
      return vpp_inner.fluidProperties.wrapper();
    }

    public function set fluidProperties(fluidProperties:FluidProperties):void {
      vpp_inner.immutable_midstep("Shape::fluidProperties");
      vpp_inner.setFluid(fluidProperties.vpp_inner);
    }

    public function get fluidEnabled():Boolean {
      return vpp_inner.fluidEnabled;
    }

    public function set fluidEnabled(fluidEnabled:Boolean):void {
      vpp_inner.immutable_midstep("Shape::fluidEnabled");
      vpp_inner.fluidEnabled = fluidEnabled;
      if (fluidEnabled && vpp_inner.fluidProperties == null) vpp_inner.setFluid(new FluidProperties(1, 1).vpp_inner);
      vpp_inner.wake();
    }

    public function get sensorEnabled():Boolean {
      return vpp_inner.sensorEnabled;
    }

    public function set sensorEnabled(sensorEnabled:Boolean):void {
      vpp_inner.immutable_midstep("Shape::sensorEnabled");
      vpp_inner.sensorEnabled = sensorEnabled;
      vpp_inner.wake();
    }

    // A zero translation moves nothing; a weak argument is disposed either way.
    public function translate(translation:Vec2):Shape {
      vpp_inner.immutable_midstep("Shape::translate()");
      if (translation.lsq() > 0) vpp_inner.__translate(translation.x, translation.y);
      if (translation.vpp_inner.weak) translation.dispose();
      return this;
    }

    // About the body's origin; whole turns change nothing.
    public function rotate(angle:Number):Shape {
      vpp_inner.immutable_midstep("Shape::rotate()");
      if (angle % (2 * Math.PI) != 0) vpp_inner.__rotate(Math.sin(angle), Math.cos(angle));
      return this;
    }

    // A circle takes only a scale whose factors agree in magnitude.
    public function scale(scalex:Number, scaley:Number):Shape {
      vpp_inner.immutable_midstep("Shape::scale()");
      if (isPolygon()) {
        vpp_inner.__scale(scalex, scaley);
      } else {
        var spread:Number = scalex * scalex - scaley * scaley;
        if (spread * spread < Config.epsilon * Config.epsilon) vpp_inner.__scale(scalex, scaley);
      }
      return this;
    }

    // A circle takes only a matrix that keeps right angles and scales both axes alike.
    public function transform(matrix:Mat23):Shape {
      vpp_inner.immutable_midstep("Shape::transform()");
      if (isPolygon() || matrix.equiorthogonal()) vpp_inner.__transform(matrix.vpp_inner);
      return this;
    }

    // Whether the point lies in the shape in world space (only meaningful while it has a body): inside
    // a polygon or on its boundary, strictly inside a circle. A weak point is disposed.
    public function contains(point:Vec2):Boolean {
      VPP_Geom.validateShape(vpp_inner);
      if (point.vpp_inner._validate != null) point.vpp_inner._validate();
      var ret:Boolean = VPP_Collide.shapeContains(vpp_inner, point.vpp_inner);
      if (point.vpp_inner.weak) point.dispose();
      return ret;
    }

    public function copy():Shape {
      return vpp_inner.copy();
    }

    override public function toString():String {
      return (isCircle() ? "Circle" : "Polygon") + "#" + vpp_inner.id;
    }
  }
}
