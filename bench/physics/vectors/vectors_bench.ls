// The physics library's vectors at work, compiled ahead of time with the library: 1,000,000 pooled
// hand-outs and disposals with weak arithmetic, 1,000,000 hooked reads and writes of a vector whose
// owner keeps a copy, 1,000,000 Mat23 transforms of weak points, and 200,000 walks' worth of list
// steps (iterator and positional reads of a 16-vector list). Each kernel prints its name,
// milliseconds and a checksum.
import lumio.utils.getTimer;

import vodi.geom.Mat23;
import vodi.geom.Vec2;
import vodi.geom.Vec2Iterator;
import vodi.geom.Vec2List;
import vpp_vodi.geom.VPP_Vec2;

class Kernels {
  public function pooled(steps:int):Number {
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      var v:Vec2 = Vec2.get(i & 1023, 3);
      var w:Vec2 = v.add(Vec2.weak(1, 2), true);
      sum += v.dot(w);
      v.dispose();
    }
    return sum;
  }

  // An owner that refreshes the vector before reads and keeps a copy of every write.
  private var ownerX:Number = 0;
  private var ownerY:Number = 0;
  private var kept:Number = 0;

  private function refresh():void {
    ownerY += 1;
  }

  private function keep(r:VPP_Vec2):void {
    kept += r.x;
  }

  public function hooked(steps:int):Number {
    var v:Vec2 = Vec2.get(0, 0);
    v.vpp_inner._validate = refresh;
    v.vpp_inner._invalidate = keep;
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      v.x = i & 255;
      sum += v.y;
    }
    return sum + kept;
  }

  public function transform(steps:int):Number {
    var m:Mat23 = Mat23.rotation(0.5).concat(Mat23.translation(3, -2));
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      var p:Vec2 = m.transform(Vec2.weak(i & 1023, 1), false, true);
      sum += p.x + p.y;
      p.dispose();
    }
    return sum;
  }

  public function walks(steps:int):Number {
    var list:Vec2List = new Vec2List();
    for (var k:int = 0; k < 16; k++) list.push(Vec2.get(k, 2 * k));
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i += 32) {
      var it:Vec2Iterator = list.iterator();
      while (it.hasNext()) sum += it.next().x;
      for (var j:int = 0; j < 16; j++) sum += list.at(j).y;
    }
    return sum;
  }
}

var kernels:Kernels = new Kernels();
var names:Array = ["pooled", "hooked", "transform", "walks"];
var steps:Array = [1000000, 1000000, 1000000, 6400000];
for (var k:int = 0; k < names.length; k++) {
  var start:int = getTimer();
  var checksum:Number = k == 0 ? kernels.pooled(steps[k]) : k == 1 ? kernels.hooked(steps[k]) :
                        k == 2 ? kernels.transform(steps[k]) : kernels.walks(steps[k]);
  trace(names[k], getTimer() - start, checksum);
}
