// The sort of a space's dynamic arbiters before the solver walks them: a bottom-up merge sort in
// place, in runs of 1, 2, 4, ... from the head, where among active arbiters the one whose first
// contact is shallower waits (on equal depth the right run's comes first) and an inactive one keeps
// the left run's first. That order test is no ordering (an inactive arbiter goes before anything), so
// the result depends on every comparison the merges make; each case prints the arbiters from the head
// (a name each: its position before the sort, with its depth, or "-" for an inactive one), the list's
// length and change flags, and a second sort of the sorted list. Then the sort within a space's step:
// a pile of boxes hit by falling balls (contacts made and lost on the way) stepped with the sort on,
// off, and turned on half way, each printing the checksum of the final positions.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.space.VPP_SpaceSolver;
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;

  public class contact_sort extends Sprite {
    // A deterministic sequence in [0, 1).
    private static var seed:uint = 2027;

    private static function random():Number {
      seed = uint(seed * 1103515245 + 12345);
      return (seed >>> 8) / 16777216;
    }

    // The arbiters, in list order, of depths given by a row: a Number for an active arbiter (its first
    // contact's separation), null for an inactive one. Each arbiter's `id` is its position.
    private static function listOf(depths:Array):VNPList_VPP_ColArbiter {
      var list:VNPList_VPP_ColArbiter = new VNPList_VPP_ColArbiter();
      for (var i:int = depths.length - 1; i >= 0; i--) {
        var arb:VPP_ColArbiter = new VPP_ColArbiter();
        arb.id = i;
        arb.active = depths[i] != null;
        arb.oc1 = new VPP_Contact();
        arb.oc1.dist = arb.active ? depths[i] : 99;
        list.add(arb);
      }
      list.modified = false;
      list.pushmod = false;
      return list;
    }

    private static function state(list:VNPList_VPP_ColArbiter):String {
      var names:Array = [];
      for (var n:VNPNode_VPP_ColArbiter = list.head; n != null; n = n.next) {
        names.push(n.elt.id + (n.elt.active ? ":" + n.elt.oc1.dist : "-"));
      }
      return names.join(" ") + " | " + list.length + " m" + (list.modified ? "+" : "-") + " p" +
             (list.pushmod ? "+" : "-");
    }

    // count depths of 0 to levels - 1 (ties when few levels), every gap-th arbiter inactive (none for 0).
    private static function drawn(count:int, levels:int, gap:int):Array {
      var row:Array = [];
      for (var i:int = 0; i < count; i++) {
        var depth:Number = -int(random() * levels);
        row.push(gap != 0 && i % gap == gap - 1 ? null : depth);
      }
      return row;
    }

    // A pyramid of 10 boxes of 20 px on a floor and 6 balls of radius 6 dropped onto it in turn,
    // stepped 180 times at 1/60 s with 10/10 iterations, the sort on from step `sortFrom` (never when
    // -1); the sum of the dynamic bodies' final x and y.
    private static function pile(sortFrom:int):String {
      var s:Space = new Space(Vec2.weak(0, 600));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 200));
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.space = s;
      var bodies:Array = [];
      for (var row:int = 0; row < 4; row++) {
        for (var i:int = 0; i < 4 - row; i++) {
          var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-30 + 20 * i + 10 * row, 180 - 20 * row));
          b.shapes.add(new Polygon(Polygon.box(20, 20)));
          b.space = s;
          bodies.push(b);
        }
      }
      for (var k:int = 0; k < 6; k++) {
        var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-25 + 10 * k, 60 - 30 * k));
        ball.shapes.add(new Circle(6));
        ball.space = s;
        bodies.push(ball);
      }
      for (var step:int = 0; step < 180; step++) {
        s.sortContacts = sortFrom >= 0 && step >= sortFrom;
        s.step(1 / 60, 10, 10);
      }
      var sum:Number = 0;
      for each (var body:Body in bodies) sum += body.position.x + body.position.y;
      return sum.toFixed(6);
    }

    public function contact_sort() {
      var cases:Array = [
        ["empty", []],
        ["one", [-1]],
        ["two deeper first", [-2, -1]],
        ["two shallower first", [-1, -2]],
        ["two equal", [-1, -1]],
        ["inactive first", [null, -1]],
        ["inactive second", [-2, null]],
        ["inactive between", [-1, null, -3]],
        ["all inactive", [null, null, null]],
        ["three sorted", [-3, -2, -1]],
        ["five, odd run left over", [-1, -5, -2, -4, -3]],
        ["nine, ties", drawn(9, 3, 0)],
        ["sixteen, every third inactive", drawn(16, 5, 3)],
        ["twenty-one, ties, every fourth inactive", drawn(21, 4, 4)],
        ["forty, every seventh inactive", drawn(40, 12, 7)]
      ];
      for each (var row:Array in cases) {
        var list:VNPList_VPP_ColArbiter = listOf(row[1]);
        VPP_SpaceSolver.sortContacts(list);
        trace(row[0] + ":", state(list));
        VPP_SpaceSolver.sortContacts(list);
        trace("  again:", state(list));
      }
      var on:String = pile(0);
      var off:String = pile(-1);
      trace("pile, sorted:", on, "unsorted:", off, "sorted from step 90:", pile(90),
            "sort changes it:", on != off);
    }
  }
}
