// The engine's shape, a circle or a convex polygon, owned by at most one body: its material, filter
// and optional fluid properties, the sensor and fluid switches, and values derived from its geometry
// that are computed only on request. Each cached value has a `zip_` flag meaning "stale": an
// invalidation sets it and passes the news on to the body, whose mass, inertia, centre of mass and
// box follow its shapes; a validation clears it and recomputes. World values (the world centre and
// box) are kept only while the shape has a body. The kinds supply the geometry (`__` members).
package vpp_vodi.shape {
  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.shape.Shape;
  import vodi.shape.ShapeType;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.phys.VPP_FluidProperties;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.phys.VPP_Material;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.space.VPP_SweepData;
  import vpp_vodi.util.VNPList_VPP_AABBPair;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_Shape extends VPP_Interactor {
    // The public shape types at the indices of their ids.
    public static var types:Array = [ShapeType.CIRCLE, ShapeType.POLYGON];

    // An object's slots lie in declaration order within each kind (4-byte values, references,
    // numbers): the type and the flags a query tests come last of the 4-byte values, the shape's
    // kinds, body, box and leaf first of the references, and the world centre first of the numbers,
    // so that a contact, distance, ray, sweep or synchronisation reads a shape from as few cache lines
    // as it can. A polygon's flat world data and the fields its readers test before reading it are
    // declared here beside the type (VPP_Polygon describes them; a circle leaves them unused), and a
    // circle's radius beside the world centre (a polygon leaves it 0), since a subclass's slots follow
    // all of these: a contact, distance or ray then reads a polygon's type, kind and flat data, or a
    // circle's centre and radius, from one line rather than two.
    public var fluidEnabled:Boolean = false;
    public var sensorEnabled:Boolean = false;
    public var zip_area_inertia:Boolean = true;
    public var zip_angDrag:Boolean = true;
    public var zip_localCOM:Boolean = true;
    public var zip_sweepRadius:Boolean = true;
    public var zip_aabb:Boolean = false;
    public var zip_worldCOM:Boolean = false;
    public var type:int = 0;
    public var edgeCnt:int = 0;
    public var zip_flat:Boolean = true;
    public var circle:VPP_Circle = null;
    public var polygon:VPP_Polygon = null;
    public var gflat:Vector.<Number> = null;
    public var body:VPP_ShapeBody = null;
    public var aabb:VPP_AABB = null;
    // The shape's leaf while it is in a tree broad phase.
    public var node:VPP_AABBNode = null;
    public var outer:Shape = null;

    public var material:VPP_Material = null;
    // The material values last applied to the cached values, made on first use.
    public var refmaterial:VPP_Material = null;
    public var filter:VPP_InteractionFilter = null;
    public var fluidProperties:VPP_FluidProperties = null;
    public var wrap_localCOM:Vec2 = null;
    public var wrap_worldCOM:Vec2 = null;
    // The pairs of the tree broad phase the shape is one of.
    public var pairs:VNPList_VPP_AABBPair = new VNPList_VPP_AABBPair();
    // The shape's record while it is in a sweep-and-prune phase.
    public var sweep:VPP_SweepData = null;

    public var worldCOMx:Number = 0;
    public var worldCOMy:Number = 0;
    public var radius:Number = 0;
    public var localCOMx:Number = 0;
    public var localCOMy:Number = 0;
    // A disc about the local origin holding the shape, and the farthest of the points the sweeps
    // follow as the body turns (a circle's centre, a polygon's vertices).
    public var sweepRadius:Number = 0;
    public var sweepCoef:Number = 0;
    public var area:Number = 0;
    // Per unit mass, about the local origin.
    public var inertia:Number = 0;
    public var angDrag:Number = 0;

    public function VPP_Shape(type:int) {
      super();
      ishape = this;
      this.type = type;
      aabb = VPP_AABB.get(0, 0, 0, 0);
      aabb._immutable = true;
    }

    public function isCircle():Boolean {
      return type == VPP_Flags.id_ShapeType_CIRCLE;
    }

    public function isPolygon():Boolean {
      return type == VPP_Flags.id_ShapeType_POLYGON;
    }

    override public function inSpace():Boolean {
      return body != null && body.inSpace();
    }

    override public function container():VPP_Interactor {
      return body as VPP_Interactor;
    }

    override public function wake():void {
      if (body != null) body.wake();
    }

    override public function cbSetManager():VPP_CbSetManager {
      return body == null ? null : (body as VPP_Interactor).cbSetManager();
    }

    // After the body took the shape into its list: the world values become stale.
    public function addedToBody():void {
      invalidate_worldCOM();
    }

    public function addedToSpace():void {
      __iaddedToSpace();
      material.shapes.add(this);
      filter.shapes.add(this);
      if (fluidProperties != null) fluidProperties.shapes.add(this);
    }

    public function removedFromSpace():void {
      __iremovedFromSpace();
      material.shapes.remove(this);
      filter.shapes.remove(this);
      if (fluidProperties != null) fluidProperties.shapes.remove(this);
    }

    public function setMaterial(m:VPP_Material):void {
      if (m === material) return;
      var inside:Boolean = inSpace();
      if (inside && material != null) material.shapes.remove(this);
      material = m;
      if (inside) m.shapes.add(this);
      wake();
      if (body != null) body.refreshArbiters();
    }

    public function setFilter(f:VPP_InteractionFilter):void {
      if (f === filter) return;
      var inside:Boolean = inSpace();
      if (inside && filter != null) filter.shapes.remove(this);
      filter = f;
      if (inside) f.shapes.add(this);
      wake();
    }

    public function setFluid(f:VPP_FluidProperties):void {
      if (f === fluidProperties) return;
      var inside:Boolean = inSpace();
      if (inside && fluidProperties != null) fluidProperties.shapes.remove(this);
      fluidProperties = f;
      if (inside) f.shapes.add(this);
      if (fluidEnabled) wake();
    }

    // A change of the shared material, told by VPP_Material.invalidate with its flags.
    public function invalidate_material(flags:int):void {
      if ((flags & VPP_Material.WAKE) != 0) wake();
      if (body != null) {
        if ((flags & VPP_Material.ARBITERS) != 0) body.refreshArbiters();
        if ((flags & VPP_Material.PROPS) != 0) body.shapeMassChanged();
      }
      if ((flags & VPP_Material.ANGDRAG) != 0) invalidate_angDrag();
      if (refmaterial == null) refmaterial = new VPP_Material();
      refmaterial.set(material);
    }

    public function invalidate_filter():void {
      wake();
    }

    public function invalidate_fluidprops():void {
      if (fluidEnabled) wake();
    }

    public function invalidate_area_inertia():void {
      zip_area_inertia = true;
      if (body != null) body.shapeMassChanged();
    }

    public function invalidate_angDrag():void {
      zip_angDrag = true;
    }

    public function invalidate_worldCOM():void {
      zip_worldCOM = true;
      zip_aabb = true;
      if (body != null) body.shapeBoundsChanged();
    }

    public function invalidate_localCOM():void {
      zip_localCOM = true;
      invalidate_area_inertia();
      if (circle != null) zip_sweepRadius = true;
      invalidate_angDrag();
      invalidate_worldCOM();
      if (body != null) body.shapeCentreChanged();
    }

    public function validate_area_inertia():void {
      if (zip_area_inertia) {
        zip_area_inertia = false;
        __validate_area_inertia();
      }
    }

    public function validate_sweepRadius():void {
      if (zip_sweepRadius) {
        zip_sweepRadius = false;
        __validate_sweepRadius();
      }
    }

    // Also when only the material's dynamic friction changed since the last computation, which no
    // invalidation told.
    public function validate_angDrag():void {
      if (refmaterial == null) refmaterial = new VPP_Material();
      if (zip_angDrag || refmaterial.dynamicFriction != material.dynamicFriction) {
        zip_angDrag = false;
        refmaterial.dynamicFriction = material.dynamicFriction;
        __validate_angDrag();
      }
    }

    public function validate_localCOM():void {
      if (zip_localCOM) {
        zip_localCOM = false;
        __validate_localCOM();
        if (wrap_localCOM != null) {
          wrap_localCOM.vpp_inner.x = localCOMx;
          wrap_localCOM.vpp_inner.y = localCOMy;
        }
      }
    }

    public function validate_worldCOM():void {
      if (zip_worldCOM && body != null) {
        zip_worldCOM = false;
        validate_localCOM();
        var m:VPP_Mat23 = body.placement();
        worldCOMx = m.tx + (m.a * localCOMx + m.b * localCOMy);
        worldCOMy = m.ty + (m.c * localCOMx + m.d * localCOMy);
      }
    }

    public function getworldCOM():void {
      validate_worldCOM();
      wrap_worldCOM.vpp_inner.x = worldCOMx;
      wrap_worldCOM.vpp_inner.y = worldCOMy;
    }

    // A recomputed box may change the order of a sweep-and-prune phase's list, which is told so, and
    // leaves a tree's snapshot holding the old box stale.
    public function aabb_validate():void {
      if (zip_aabb && body != null) {
        zip_aabb = false;
        __validate_aabb();
        if (sweep != null) sweep.phase.changes++;
        if (node != null) node.shapeBoxWritten(aabb);
      }
    }

    // A shape of the same kind and geometry with its own public object, sharing this one's material,
    // filter and fluid properties; values current here are copied, stale ones stay stale.
    public function copy():Shape {
      var ret:VPP_Shape = __copy();
      if (zip_area_inertia) {
        ret.invalidate_area_inertia();
      } else {
        ret.area = area;
        ret.inertia = inertia;
      }
      if (zip_sweepRadius) {
        ret.zip_sweepRadius = true;
      } else {
        ret.sweepRadius = sweepRadius;
        ret.sweepCoef = sweepCoef;
      }
      if (zip_angDrag) {
        ret.invalidate_angDrag();
      } else {
        ret.angDrag = angDrag;
      }
      if (zip_aabb) {
        ret.zip_aabb = true;
      } else {
        ret.aabb.minx = aabb.minx;
        ret.aabb.miny = aabb.miny;
        ret.aabb.maxx = aabb.maxx;
        ret.aabb.maxy = aabb.maxy;
      }
      ret.material.release();
      ret.filter.release();
      ret.material = material;
      ret.filter = filter;
      if (fluidProperties != null) ret.fluidProperties = fluidProperties;
      ret.fluidEnabled = fluidEnabled;
      ret.sensorEnabled = sensorEnabled;
      copyto(ret.outer);
      return ret.outer;
    }

    // The kinds' geometry: every kind overrides these.
    public function __validate_area_inertia():void {}
    public function __validate_angDrag():void {}
    public function __validate_sweepRadius():void {}
    public function __validate_localCOM():void {}
    public function __validate_aabb():void {}
    public function __copy():VPP_Shape { return null; }
    public function __translate(dx:Number, dy:Number):void {}
    public function __scale(sx:Number, sy:Number):void {}
    public function __rotate(ax:Number, ay:Number):void {}
    public function __transform(m:VPP_Mat23):void {}
    public function setupLocalCOM():void {}
  }
}
