// One shared list of callback types: every interactor and constraint of a space whose type list is
// equal shares one set, interned by the space's manager and counted in `count`. The set caches the
// listeners that concern objects with exactly its types (stale while a `zip_` flag is set) and keeps
// the pair records of the sets it has met. A cache is rebuilt on use: the union of its types' lists of
// that kind, in listener order, with the listeners of other spaces left out and, for body and
// constraint listeners, those whose options exclude one of the set's types. Released sets wait in a free list chained through `next`
// and keep their id.
package vpp_vodi.callbacks {
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.util.VNPList_VPP_BodyListener;
  import vpp_vodi.util.VNPList_VPP_CbSetPair;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPList_VPP_ConstraintListener;
  import vpp_vodi.util.VNPList_VPP_Constraint;
  import vpp_vodi.util.VNPList_VPP_InteractionListener;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VNPNode_VPP_CbSetPair;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VPP_ID;

  public class VPP_CbSet {
    public static var vpp_pool:VPP_CbSet = null;

    public var id:int = 0;
    public var count:int = 0;
    // Ascending by type id.
    public var cbTypes:VNPList_VPP_CbType = new VNPList_VPP_CbType();
    public var manager:VPP_CbSetManager = null;
    public var listeners:VNPList_VPP_InteractionListener = new VNPList_VPP_InteractionListener();
    public var bodylisteners:VNPList_VPP_BodyListener = new VNPList_VPP_BodyListener();
    public var conlisteners:VNPList_VPP_ConstraintListener = new VNPList_VPP_ConstraintListener();
    public var zip_listeners:Boolean = true;
    public var zip_bodylisteners:Boolean = true;
    public var zip_conlisteners:Boolean = true;
    public var interactors:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
    public var constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    public var cbpairs:VNPList_VPP_CbSetPair = new VNPList_VPP_CbSetPair();
    public var next:VPP_CbSet = null;

    public function VPP_CbSet() {
      id = VPP_ID.CbSet();
    }

    // A set from the pool (or a new one), unlinked, with its caches stale.
    public static function take():VPP_CbSet {
      var ret:VPP_CbSet = vpp_pool;
      if (ret == null) return new VPP_CbSet();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // A set for a copy of `cbTypes`, listed by each of its types.
    public static function get(cbTypes:VNPList_VPP_CbType):VPP_CbSet {
      var ret:VPP_CbSet = take();
      var last:VNPNode_VPP_CbType = null;
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) {
        last = ret.cbTypes.insert(last, node.elt);
        node.elt.cbsets.add(ret);
      }
      return ret;
    }

    // One user fewer; the last one's leaving unregisters the set and releases it.
    public static function leave(set:VPP_CbSet):void {
      set.count--;
      if (set.count != 0) return;
      set.manager.remove(set);
      set.release();
    }

    // Back on the free list: the caches emptied and stale, each type no longer listing the set.
    public function release():void {
      listeners.clear();
      bodylisteners.clear();
      conlisteners.clear();
      zip_listeners = zip_bodylisteners = zip_conlisteners = true;
      while (cbTypes.head != null) cbTypes.pop_unsafe().cbsets.remove(this);
      next = vpp_pool;
      vpp_pool = this;
    }

    // The stale caches rebuilt.
    public function validate():void {
      if (zip_listeners) {
        zip_listeners = false;
        merge(listeners, INTERACTION);
      }
      if (zip_bodylisteners) {
        zip_bodylisteners = false;
        merge(bodylisteners, BODY);
      }
      if (zip_conlisteners) {
        zip_conlisteners = false;
        merge(conlisteners, CONSTRAINT);
      }
    }

    private static const INTERACTION:int = 0;
    private static const BODY:int = 1;
    private static const CONSTRAINT:int = 2;

    // A set outside a space's manager holds no listener.
    private function merge(into:*, kind:int):void {
      into.clear();
      if (manager == null) return;
      for (var t:VNPNode_VPP_CbType = cbTypes.head; t != null; t = t.next) {
        var from:* = kind == INTERACTION ? t.elt.listeners : kind == BODY ? t.elt.bodylisteners : t.elt.conlisteners;
        var pre:* = null;
        var n:* = into.head;
        for (var c:* = from.head; c != null; c = c.next) {
          var x:* = c.elt;
          while (n != null && n.elt !== x && !VPP_Listener.setlt(x, n.elt)) {
            pre = n;
            n = n.next;
          }
          if (n != null && n.elt === x) {
            pre = n;
            n = n.next;
            continue;
          }
          if (x.space !== manager.space) continue;
          if (kind != INTERACTION && x.options.excluded(cbTypes)) continue;
          pre = into.insert(pre, x);
        }
      }
    }

    // The interaction listeners of the set changed: every pair rebuilds its list on next use.
    public function invalidate_pairs():void {
      for (var node:VNPNode_VPP_CbSetPair = cbpairs.head; node != null; node = node.next) node.elt.zip_listeners = true;
    }

    // The pair's listeners are this one alone.
    public static function single_intersection(a:VPP_CbSet, b:VPP_CbSet, x:VPP_InteractionListener):Boolean {
      var p:VPP_CbSetPair = pair(a, b);
      return p.listeners.length == 1 && p.listeners.head.elt === x;
    }

    public static function empty_intersection(a:VPP_CbSet, b:VPP_CbSet):Boolean {
      return pair(a, b).listeners.head == null;
    }

    // The order of the manager's tree: the first differing type decides; a proper prefix comes first.
    public static function setlt(a:VPP_CbSet, b:VPP_CbSet):Boolean {
      var i:VNPNode_VPP_CbType = a.cbTypes.head;
      var j:VNPNode_VPP_CbType = b.cbTypes.head;
      while (i != null && j != null) {
        if (i.elt.id != j.elt.id) return i.elt.id < j.elt.id;
        i = i.next;
        j = j.next;
      }
      return i == null && j != null;
    }

    // The pair record of sets `a` and `b` (in either order), made and listed by both on first demand,
    // its listeners up to date. The shorter of the two pair lists is searched.
    public static function pair(a:VPP_CbSet, b:VPP_CbSet):VPP_CbSetPair {
      a.validate();
      b.validate();
      var found:VPP_CbSetPair = lookup(a, b);
      if (found.zip_listeners) {
        found.zip_listeners = false;
        found.__validate();
      }
      return found;
    }

    private static function lookup(a:VPP_CbSet, b:VPP_CbSet):VPP_CbSetPair {
      var within:VNPList_VPP_CbSetPair = a.cbpairs.length < b.cbpairs.length ? a.cbpairs : b.cbpairs;
      for (var node:VNPNode_VPP_CbSetPair = within.head; node != null; node = node.next) {
        if (node.elt.joins(a, b)) return node.elt;
      }
      var made:VPP_CbSetPair = VPP_CbSetPair.get(a, b);
      a.cbpairs.add(made);
      if (b !== a) b.cbpairs.add(made);
      return made;
    }
  }
}
