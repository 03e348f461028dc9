// A diagonal of a partitioned polygon waiting to be flipped: its ends `a` and `b`, their ids ordered
// (`id` the smaller, `di` the larger) and the node holding it in the pending set. A pair is its own
// list node: a pair serving as list head holds the first element in `next`, `length` counting them.
// Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  import vpp_vodi.util.VPP_Set_VPP_PartitionPair;

  public class VPP_PartitionPair {
    public static var vpp_pool:VPP_PartitionPair = null;

    public var a:VPP_PartitionVertex = null;
    public var b:VPP_PartitionVertex = null;
    public var id:int = 0;
    public var di:int = 0;
    public var node:VPP_Set_VPP_PartitionPair = null;
    public var next:VPP_PartitionPair = null;
    public var length:int = 0;
    public var _inuse:Boolean = false;

    public function VPP_PartitionPair() {}

    // A head of an empty list, or a pair of two vertices, from the pool or new.
    public static function get(a:VPP_PartitionVertex, b:VPP_PartitionVertex):VPP_PartitionPair {
      var ret:VPP_PartitionPair = vpp_pool;
      if (ret === null) {
        ret = new VPP_PartitionPair();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.a = a;
      ret.b = b;
      if (a !== null) {
        ret.id = Math.min(a.id, b.id);
        ret.di = Math.max(a.id, b.id);
      }
      return ret;
    }

    public function release():void {
      a = null;
      b = null;
      node = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    public static function edge_lt(a:VPP_PartitionPair, b:VPP_PartitionPair):Boolean {
      return a.id < b.id || (a.id === b.id && a.di < b.di);
    }

    public static function edge_swap(a:VPP_PartitionPair, b:VPP_PartitionPair):void {
      var t:VPP_Set_VPP_PartitionPair = a.node;
      a.node = b.node;
      b.node = t;
    }

    public function add(o:VPP_PartitionPair):VPP_PartitionPair {
      o._inuse = true;
      o.next = next;
      next = o;
      length++;
      return o;
    }

    public function pop_unsafe():VPP_PartitionPair {
      var first:VPP_PartitionPair = next;
      next = first.next;
      first.next = null;
      first._inuse = false;
      length--;
      return first;
    }
  }
}
