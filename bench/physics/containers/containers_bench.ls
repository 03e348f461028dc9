// A million mixed operations on the physics library's containers, compiled ahead of time with the
// library: 400,000 on a pooled typed list (add at the front, pop), 300,000 on an ordered set (insert,
// pop the first) and 300,000 on the pair hash (lookups, adds of absent pairs). Each kernel prints its
// name, milliseconds and a checksum; ContainersTwin.cpp does the same over libstdc++ containers.
import lumio.utils.getTimer;

import vpp_vodi.callbacks.VPP_CbSet;
import vpp_vodi.geom.VPP_PartitionPair;
import vpp_vodi.util.FastHash2_Hashable2_Boolfalse;
import vpp_vodi.util.Hashable2_Boolfalse;
import vpp_vodi.util.VNPList_VPP_CbSet;
import vpp_vodi.util.VPP_Set_VPP_PartitionPair;

class Kernels {
  // The minimal standard generator: its products stay exact in a double.
  private var seed:Number = 1;

  public function random(bound:int):int {
    seed = (seed * 16807) % 2147483647;
    return int(seed % bound);
  }

  public function lists(steps:int):Number {
    var list:VNPList_VPP_CbSet = new VNPList_VPP_CbSet();
    var element:VPP_CbSet = new VPP_CbSet();
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      if (list.length == 0 || random(3) != 0) list.add(element);
      else list.pop();
      sum += list.length;
    }
    return sum;
  }

  // The set's elements carry their keys in `id`.
  private static function keyLess(a:VPP_PartitionPair, b:VPP_PartitionPair):Boolean {
    return a.id < b.id;
  }

  private static function keyed(key:int):VPP_PartitionPair {
    var ret:VPP_PartitionPair = new VPP_PartitionPair();
    ret.id = key;
    return ret;
  }

  public function sets(steps:int):Number {
    var set:VPP_Set_VPP_PartitionPair = new VPP_Set_VPP_PartitionPair();
    set.lt = keyLess;
    var sum:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      if (set.parent == null || random(2) == 0) set.insert(keyed(random(100000)));
      else sum += set.pop_front().id;
    }
    return sum;
  }

  public function pairs(steps:int):Number {
    var table:FastHash2_Hashable2_Boolfalse = new FastHash2_Hashable2_Boolfalse();
    var held:Number = 0;
    for (var i:int = 0; i < steps; i++) {
      var a:int = random(1000);
      var b:int = random(1000);
      if (!table.has(a, b)) {
        table.add(Hashable2_Boolfalse.get(a, b, true));
        held++;
      }
    }
    return held;
  }
}

var kernels:Kernels = new Kernels();
var names:Array = ["list", "set", "pairhash"];
var steps:Array = [400000, 300000, 300000];
for (var k:int = 0; k < names.length; k++) {
  var start:int = getTimer();
  var checksum:Number = k == 0 ? kernels.lists(steps[k]) : k == 1 ? kernels.sets(steps[k]) : kernels.pairs(steps[k]);
  trace(names[k], getTimer() - start, checksum);
}
