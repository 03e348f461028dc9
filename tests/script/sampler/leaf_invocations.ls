// While the sampler counts calls, a method whose whole body computes a number is counted at every
// call, from script and from native code (a sort's comparator, Function's call and apply) alike, as
// often as a twin that keeps its result in a local first.
import lumio.sampler.*;

package {
  public function leafDifference(a:int, b:int):int { return a - b; }
  public function twinDifference(a:int, b:int):int {
    var r:int = a - b;
    return r;
  }
}

const values:Array = [9, 2, 7, 4, 5, 1, 8, 3, 6, 0];
values.concat().sort(leafDifference);
values.concat().sort(twinDifference);
Vector.<int>(values).sort(leafDifference);
Vector.<int>(values).sort(twinDifference);
for (var i:int = 0; i < 3; i++) {
  leafDifference(i, 1);
  twinDifference(i, 1);
  leafDifference.call(null, i, 2);
  twinDifference.call(null, i, 2);
  leafDifference.apply(null, [i, 3]);
  twinDifference.apply(null, [i, 3]);
}
const leafCount:Number = getInvocationCount(null, new QName("", "leafDifference"));
const twinCount:Number = getInvocationCount(null, new QName("", "twinDifference"));
trace("counted", leafCount > 9, leafCount == twinCount ? "same" : "DIFFERS: " + leafCount + " " + twinCount);
