// The callback types a listener selects on: an object matches when its type list shares a type
// with `includes` and none with `excludes`. Both lists are ascending by type id, and a type stands
// in at most one of them. Including an excluded type (or excluding an included one) only takes it
// out of the other list.
//
// The listeners in a space that hold this option type are its `owners`; one option type may be held
// by several listeners at once (the same public object passed to several constructors). A change
// made while there are owners is carried out between every owner's unregistering and its
// registering again, so each of them ends registered with the new types.
package vpp_vodi.callbacks {
  import vodi.callbacks.CbType;
  import vodi.callbacks.CbTypeList;
  import vodi.callbacks.OptionType;

  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VPP_CbTypeList;

  public class VPP_OptionType {
    public var includes:VNPList_VPP_CbType = new VNPList_VPP_CbType();
    public var excludes:VNPList_VPP_CbType = new VNPList_VPP_CbType();
    public var owners:Vector.<VPP_Listener> = new Vector.<VPP_Listener>();
    public var outer:OptionType = null;
    public var wrap_includes:CbTypeList = null;
    public var wrap_excludes:CbTypeList = null;

    public function VPP_OptionType() {}

    // A registered listener starts or stops being told of changes; a listener that holds this
    // option type on both of its sides is one owner.
    public function own(x:VPP_Listener):void {
      if (owners.indexOf(x) < 0) owners.push(x);
    }

    public function disown(x:VPP_Listener):void {
      var at:int = owners.indexOf(x);
      if (at >= 0) owners.splice(at, 1);
    }

    // Each callback type that `val` holds (a CbType, a CbTypeList, a vector or an Array of CbType)
    // into `list`; any other value does nothing.
    public function append(list:VNPList_VPP_CbType, val:*):void {
      if (val is CbType) {
        append_type(list, (val as CbType).vpp_inner);
      } else if (val is CbTypeList) {
        var types:CbTypeList = val as CbTypeList;
        for (var k:int = 0; k < types.length; k++) append_type(list, types.at(k).vpp_inner);
      } else if (val is Vector.<CbType>) {
        var vector:Vector.<CbType> = val as Vector.<CbType>;
        for (var i:int = 0; i < vector.length; i++) append_type(list, vector[i].vpp_inner);
      } else if (val is Array) {
        var array:Array = val as Array;
        for (var j:int = 0; j < array.length; j++) append_type(list, CbType(array[j]).vpp_inner);
      }
    }

    public function append_type(list:VNPList_VPP_CbType, val:VPP_CbType):void {
      var other:VNPList_VPP_CbType = list === includes ? excludes : includes;
      if (list.has(val)) return;
      if (other.has(val)) change(val, other === includes, false);
      else change(val, list === includes, true);
    }

    // One change of one list: the type into or out of `includes` (else `excludes`), with the owners
    // unregistered around it.
    private function change(cb:VPP_CbType, included:Boolean, added:Boolean):void {
      var i:int;
      for (i = 0; i < owners.length; i++) owners[i].unregister();
      var list:VNPList_VPP_CbType = included ? includes : excludes;
      if (added) VPP_CbType.insertOrdered(list, cb);
      else list.remove(cb);
      for (i = 0; i < owners.length; i++) owners[i].register();
    }

    // The same selection as `options`: every own type taken out, then its excludes and includes in.
    public function set(options:VPP_OptionType):VPP_OptionType {
      if (options === this) return this;
      while (includes.head != null) append_type(excludes, includes.head.elt);
      while (excludes.head != null) append_type(includes, excludes.head.elt);
      var node:VNPNode_VPP_CbType;
      for (node = options.excludes.head; node != null; node = node.next) append_type(excludes, node.elt);
      for (node = options.includes.head; node != null; node = node.next) append_type(includes, node.elt);
      return this;
    }

    // A merge walk over two id-sorted lists.
    public static function nonemptyintersection(xs:VNPList_VPP_CbType, ys:VNPList_VPP_CbType):Boolean {
      var x:VNPNode_VPP_CbType = xs.head;
      var y:VNPNode_VPP_CbType = ys.head;
      while (x != null && y != null) {
        if (x.elt === y.elt) return true;
        if (y.elt.id < x.elt.id) y = y.next; else x = x.next;
      }
      return false;
    }

    public function included(xs:VNPList_VPP_CbType):Boolean {
      return nonemptyintersection(xs, includes);
    }

    public function excluded(xs:VNPList_VPP_CbType):Boolean {
      return nonemptyintersection(xs, excludes);
    }

    public function compatible(xs:VNPList_VPP_CbType):Boolean {
      return included(xs) && !excluded(xs);
    }

    public function setup_includes():void {
      wrap_includes = VPP_CbTypeList.get(includes, true);
    }

    public function setup_excludes():void {
      wrap_excludes = VPP_CbTypeList.get(excludes, true);
    }

    // The option type a listener constructor's argument stands for: a given OptionType itself, else
    // a new one including the value.
    public static function argument(val:*):OptionType {
      if (val is OptionType) return val as OptionType;
      var ret:OptionType = new OptionType();
      if (val != null) ret.including(val);
      return ret;
    }
  }
}
