// Warm loops make no object: handing out and disposing vectors, weak arithmetic, hooked box reads
// and list walks, counted by the sampler's new-object samples over a thousand rounds. Two rounds
// warm the pools first (the box's corner views take two vectors from them on their first read).
// New lists and vectors show what the samples catch.
package {
  import lumio.display.Sprite;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.Sample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.sampler.stopSampling;
  import lumio.utils.getQualifiedClassName;

  import vodi.geom.AABB;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2Iterator;
  import vodi.geom.Vec2List;
  import vpp_vodi.geom.VPP_AABB;

  public class warm_loops extends Sprite {
    private var box:AABB = new AABB(1, 2, 3, 4);
    private var list:Vec2List = new Vec2List();
    private var sum:Number = 0;

    public function warm_loops() {
      box.vpp_inner._validate = function():void { sum += 0; };
      for (var i:int = 0; i < 8; i++) list.push(Vec2.get(i, i));
      round();
      round();

      clearSamples();
      startSampling();
      for (var r:int = 0; r < 1000; r++) round();
      pauseSampling();
      trace("warm: objects made", madeTypes().length, "sum", sum);

      clearSamples();
      startSampling();
      var fresh:Array = [];
      for (var k:int = 0; k < 3; k++) fresh.push(new Vec2List(), new Vec2(k, k));
      pauseSampling();
      trace("cold: objects made", madeTypes().length > 0);
      stopSampling();
    }

    private function round():void {
      var v:Vec2 = Vec2.get(3, 4);
      var w:Vec2 = v.add(Vec2.weak(1, 1));
      sum += v.dot(w) + v.length;
      w.dispose();
      v.dispose();
      sum += box.x + box.width + box.min.x + box.max.y;
      var it:Vec2Iterator = list.iterator();
      while (it.hasNext()) sum += it.next().x;
      for (var i:int = 0; i < list.length; i++) sum += list.at(i).y;
    }

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }
  }
}
