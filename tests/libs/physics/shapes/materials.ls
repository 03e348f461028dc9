// Materials and fluid properties: defaults and presets, the density's read-back comparison, texts,
// copies, and a change of a shared material reaching exactly the shapes that use it in a space (what
// each stand-in body hears), the angular drag noticing a friction change, fluid gravity views.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.FluidProperties;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;

  public class materials extends Sprite {
    public function materials() {
      trace("new Material()", new Material());
      var presets:Object = {wood: Material.wood(), steel: Material.steel(), ice: Material.ice(), rubber: Material.rubber(),
                            glass: Material.glass(), sand: Material.sand()};
      for each (var name:String in ["wood", "steel", "ice", "rubber", "glass", "sand"]) trace(name, presets[name]);
      trace("presets are new each call", Material.wood() != Material.wood());
      var shape:Circle = new Circle(1);
      trace("a shape's default material", shape.material, "filter words", shape.filter.collisionGroup,
            shape.filter.collisionMask, shape.filter.sensorGroup, shape.filter.sensorMask, shape.filter.fluidGroup,
            shape.filter.fluidMask, "same object twice", shape.material == shape.material);

      // The density is compared as read back: 3.97 / 1000 * 1000 is not 3.97.
      var m:Material = new Material();
      var user:Circle = new Circle(1, null, m);
      var body:TestBody = new TestBody();
      body.add(user.vpp_inner);
      body.enterSpace();
      body.told();
      m.density = 3.97;
      trace("density 3.97 reads", m.density, "told", body.told());
      m.density = 3.97;
      trace("3.97 again told", body.told());
      m.density = 3;
      m.density = 3;
      trace("3 twice reads", m.density, "told", body.told());
      m.elasticity = 0.5;
      trace("elasticity told", body.told());
      m.elasticity = 0.5;
      trace("same elasticity told", body.told());
      m.dynamicFriction = 0.25;
      trace("dynamic friction told", body.told(), "drag stale", user.vpp_inner.zip_angDrag, "drag", user.angDrag);
      m.staticFriction = NaN;
      m.staticFriction = NaN;
      trace("NaN static friction twice told", body.told());

      // A shared material tells exactly its shapes in a space, through their bodies.
      var shared:Material = Material.steel();
      var inSpace:TestBody = new TestBody();
      var outside:TestBody = new TestBody();
      var other:TestBody = new TestBody();
      var a:Polygon = new Polygon(Polygon.box(2, 2), shared);
      var b:Circle = new Circle(1, null, shared);
      var c:Circle = new Circle(1, null, shared);
      var d:Circle = new Circle(1);
      inSpace.add(a.vpp_inner);
      inSpace.add(b.vpp_inner);
      outside.add(c.vpp_inner);
      other.add(d.vpp_inner);
      inSpace.enterSpace();
      other.enterSpace();
      inSpace.told();
      outside.told();
      other.told();
      trace("shared material's shapes", shared.shapes.length, shared.shapes.has(a), shared.shapes.has(b), shared.shapes.has(c));
      shared.density = 1;
      trace("density: in space", inSpace.told(), "| outside", outside.told(), "| other material", other.told());
      shared.rollingFriction = 1;
      trace("rolling friction: in space", inSpace.told(), "| outside", outside.told());
      b.material = new Material();
      trace("b given another material: told", inSpace.told(), "shared shapes", shared.shapes.length);
      var innerCopy:Material = shared.vpp_inner.copy().wrapper();
      trace("inner copy of the shared material", innerCopy, "shapes", innerCopy.shapes.length);
      b.material = b.material;
      trace("b given its own material again: told", inSpace.told());
      inSpace.leaveSpace();
      trace("left the space: shared shapes", shared.shapes.length);

      // Without any invalidation, a changed friction is noticed by the next drag computation.
      var quiet:Circle = new Circle(1);
      trace("drag", quiet.angDrag);
      quiet.vpp_inner.material.dynamicFriction = 2;
      trace("inner friction 2: drag", quiet.angDrag);

      // Copies and user data.
      var tagged:Material = Material.glass();
      tagged.userData.kind = "pane";
      var copied:Material = tagged.copy();
      trace("copy", copied, "data", copied.userData.kind, copied.userData != tagged.userData, "no shapes",
            copied.shapes.length, "untagged copy data", Material.ice().copy().vpp_inner.userData);

      // Fluid properties: defaults, a shape's on first demand, gravity views that wake fluid shapes.
      var fluid:FluidProperties = new FluidProperties();
      trace("new FluidProperties()", fluid, "scaled", fluid.vpp_inner.density);
      var pool:Circle = new Circle(5);
      trace("fluid on demand", pool.fluidProperties, "enabled", pool.fluidEnabled);
      var free:Circle = new Circle(5);
      free.fluidEnabled = true;
      trace("enabled makes properties", free.vpp_inner.fluidProperties != null);
      free.fluidEnabled = false;
      trace("disabled keeps them", free.vpp_inner.fluidProperties != null);
      var water:FluidProperties = new FluidProperties(2, 3);
      var tank:Circle = new Circle(5);
      tank.fluidProperties = water;
      var holder:TestBody = new TestBody();
      holder.add(tank.vpp_inner);
      holder.enterSpace();
      holder.told();
      water.viscosity = 4;
      trace("viscosity, fluid off: told", holder.told());
      tank.fluidEnabled = true;
      holder.told();
      water.viscosity = 5;
      trace("viscosity, fluid on: told", holder.told());
      var g:Vec2 = Vec2.weak(0, -10);
      water.gravity = g;
      trace("gravity", water.gravity, "argument disposed", g.vpp_inner == null, "told", holder.told());
      water.gravity.y = -20;
      trace("gravity view written: stored", water.vpp_inner.gravityy, "told", holder.told());
      var copiedWater:FluidProperties = water.copy();
      trace("copy", copiedWater, "own vector", copiedWater.gravity != water.gravity, "inner copy gravity",
            water.vpp_inner.copy().wrap_gravity);
      water.gravity = null;
      trace("gravity removed", water.gravity, water, "told", holder.told());
    }
  }
}
