// An entry of the integer-pair hash: the key pair (`id`, `di`), a Boolean payload and two links,
// `hnext` along its bucket's chain while in a table and `next` along the class-wide pool of free
// entries (`vpp_pool`, last given back first taken) while pooled. The getters take an entry from the
// pool, or make one, and set its keys; the table neither makes nor pools entries: its callers do.
package vpp_vodi.util {
  public class Hashable2_Boolfalse {
    public static var vpp_pool:Hashable2_Boolfalse = null;

    public var value:Boolean = false;
    public var next:Hashable2_Boolfalse = null;
    public var id:int = 0;
    public var hnext:Hashable2_Boolfalse = null;
    public var di:int = 0;

    public function Hashable2_Boolfalse() {}

    // The top of the pool, unlinked from it, or a new entry. A recycled entry keeps its other fields.
    private static function take():Hashable2_Boolfalse {
      var entry:Hashable2_Boolfalse = vpp_pool;
      if (entry == null) return new Hashable2_Boolfalse();
      vpp_pool = entry.next;
      entry.next = null;
      return entry;
    }

    public static function get(id:int, di:int, val:Boolean):Hashable2_Boolfalse {
      var entry:Hashable2_Boolfalse = getpersist(id, di);
      entry.value = val;
      return entry;
    }

    // Leaves `value` as the entry had it.
    public static function getpersist(id:int, di:int):Hashable2_Boolfalse {
      var entry:Hashable2_Boolfalse = take();
      entry.id = id;
      entry.di = di;
      return entry;
    }

    // The smaller key first.
    public static function ordered_get(id:int, di:int, val:Boolean):Hashable2_Boolfalse {
      var entry:Hashable2_Boolfalse = ordered_get_persist(id, di);
      entry.value = val;
      return entry;
    }

    public static function ordered_get_persist(id:int, di:int):Hashable2_Boolfalse {
      return id <= di ? getpersist(id, di) : getpersist(di, id);
    }
  }
}
