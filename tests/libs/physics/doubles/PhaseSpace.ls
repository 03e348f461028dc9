// A stand-in space for the broad phase's tests: it owns a tree phase and files there the shapes of the
// bodies it takes in and of shapes added to them while they are in; it poses its bodies by hand
// (moved, turned, given a type, put to sleep and woken), each change followed by the phase's `sync`
// of the body's shapes. Its validation counts its calls, synchronises the shapes handed to
// `syncAtValidation`, and records for every leaf then waiting the box its next synchronisation must
// give it (`expected`, by shape: its shape's box widened by 3, or the empty box for a shape at NaN or
// infinite coordinates). `continuous` stands for the continuous-collision stage. Its narrow phase and
// its continuous twin make no arbiter: they only record the pairs handed to them, as "id:di" keys of
// the two shapes' ids, followed by " stat" for a pair not of two dynamic bodies.
package doubles {
  import lumio.utils.Dictionary;

  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_BodySpace;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_BroadphaseSpace;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.util.VPP_Flags;

  public class PhaseSpace implements VPP_BodySpace, VPP_BroadphaseSpace {
    public var phase:VPP_DynAABBPhase = null;
    public var bodies:Array = [];
    public var continuous:Boolean = false;
    public var validations:int = 0;
    public var expected:Dictionary = new Dictionary();
    private var atValidation:Array = [];
    public var narrowed:Array = [];

    public function PhaseSpace() {
      phase = new VPP_DynAABBPhase(this);
    }

    // A body of the type (a VPP_Flags id) at (x, y) with the shapes, not yet in the space.
    public static function body(type:int, x:Number, y:Number, shapes:Array):VPP_Body {
      var b:VPP_Body = new VPP_Body();
      b.type = type;
      b.posx = x;
      b.posy = y;
      for each (var s:Shape in shapes) b.wrap_shapes.add(s);
      return b;
    }

    public function enter(b:VPP_Body):VPP_Body {
      bodies.push(b);
      b.space = this;
      b.addedToSpace();
      for (var i:int = 0; i < b.shapes.length; i++) added_shape(b.shapes.at(i));
      return b;
    }

    public function leave(b:VPP_Body):void {
      for (var i:int = 0; i < b.shapes.length; i++) removed_shape(b.shapes.at(i));
      departed(b);
    }

    private function departed(b:VPP_Body):void {
      bodies.splice(bodies.indexOf(b), 1);
      b.removedFromSpace();
      b.space = null;
    }

    // The phase emptied; the bodies leave without their shapes' departures, which the phase told.
    public function clear():void {
      phase.clear();
      while (bodies.length > 0) departed(bodies[bodies.length - 1]);
    }

    public function shapes():Array {
      var all:Array = [];
      for each (var b:VPP_Body in bodies) {
        for (var i:int = 0; i < b.shapes.length; i++) all.push(b.shapes.at(i));
      }
      return all;
    }

    public function move(b:VPP_Body, x:Number, y:Number, angle:Number):void {
      b.posx = x;
      b.posy = y;
      b.rot = angle;
      b.invalidate_rot();
      syncShapes(b);
    }

    public function retype(b:VPP_Body, type:int):void {
      b.type = type;
      b.invalidate_type();
      syncShapes(b);
    }

    public function sleep(b:VPP_Body, sleeping:Boolean):void {
      b.component.sleeping = sleeping;
      syncShapes(b);
    }

    public function syncShapes(b:VPP_Body):void {
      for (var i:int = 0; i < b.shapes.length; i++) phase.sync(b.shapes.at(i));
    }

    public function syncAtValidation(s:VPP_Shape):void {
      atValidation.push(s);
    }

    // Whether the leaf's body selects the tree of awake non-static shapes.
    public static function dynamicState(s:VPP_Shape):Boolean {
      var b:VPP_Body = s.body as VPP_Body;
      return b.type != VPP_Flags.id_BodyType_STATIC && !b.component.sleeping;
    }

    public function validation():void {
      validations++;
      while (atValidation.length > 0) phase.sync(atValidation.shift());
      for (var n:VPP_AABBNode = phase.syncs; n != null; n = n.snext) {
        var s:VPP_Shape = n.shape;
        if (!continuous) s.aabb_validate();
        var b:VPP_AABB = s.aabb;
        var finite:Boolean = isFinite(b.minx) && isFinite(b.miny) && isFinite(b.maxx) && isFinite(b.maxy);
        expected[s] = finite ? [b.minx - 3, b.miny - 3, b.maxx + 3, b.maxy + 3] : [1.79e308, 1.79e308, -1.79e308, -1.79e308];
      }
    }

    public function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                continuous:Boolean):VPP_Arbiter {
      narrowed.push((s1.id < s2.id ? s1.id + ":" + s2.id : s2.id + ":" + s1.id) + (stat ? " stat" : ""));
      return null;
    }

    public function continuousEvent(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                    continuous:Boolean):VPP_Arbiter {
      return narrowPhase(s1, s2, stat, in_arb, continuous);
    }

    public function continuousStage():Boolean {
      return continuous;
    }

    public function added_shape(s:VPP_Shape):void {
      phase.insert(s);
      s.addedToSpace();
    }

    public function removed_shape(s:VPP_Shape):void {
      phase.remove(s);
      s.removedFromSpace();
      delete expected[s];
    }

    // Moves of bodies wake nothing here: the tests put bodies to sleep and wake them by hand.
    public function wakeBody(b:VPP_Body):void {}

    // The tests synchronise a moved body's shapes themselves, static ones too.
    public function staticMoved(b:VPP_Body):void {}

    public function fluidArbitersModified():void {}

    public function cbSetManager():VPP_CbSetManager {
      return null;
    }
  }
}
