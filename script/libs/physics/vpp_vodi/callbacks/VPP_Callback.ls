// One pending callback: the listener to tell, the event, and the body, constraint or pair of
// interactors it concerns. A record also serves as the head of a doubly linked queue of records
// (`next` the first, `prev` the last, `length` their number), which is how the space keeps the
// callbacks waiting for delivery; free records wait in a pool chained through `next`. A removed
// record keeps its links until it is reused. Each record makes at most one public callback object of
// each kind, on first need, and hands the same one to every handler it is delivered to.
package vpp_vodi.callbacks {
  import vodi.callbacks.BodyCallback;
  import vodi.callbacks.ConstraintCallback;
  import vodi.callbacks.InteractionCallback;
  import vodi.dynamics.ArbiterList;

  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.space.VPP_CallbackSet;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VPP_ArbiterList;

  public final class VPP_Callback {
    public static var vpp_pool:VPP_Callback = null;

    public var event:int = 0;
    public var listener:VPP_Listener = null;
    public var body:VPP_Body = null;
    public var constraint:VPP_Constraint = null;
    public var int1:VPP_Interactor = null;
    public var int2:VPP_Interactor = null;
    public var set:VPP_CallbackSet = null;
    public var pre_arbiter:VPP_Arbiter = null;
    // The read-only view of the set's arbiters an interaction callback shows, bound anew each time.
    public var wrap_arbiters:ArbiterList = null;
    public var outer_int:InteractionCallback = null;
    public var outer_body:BodyCallback = null;
    public var outer_con:ConstraintCallback = null;
    public var pre_swapped:Boolean = false;
    public var space:VPP_Space = null;
    public var index:int = 0;
    public var length:int = 0;
    public var next:VPP_Callback = null;
    public var prev:VPP_Callback = null;

    public function VPP_Callback() {}

    public function wrapper_int():InteractionCallback {
      if (outer_int == null) {
        outer_int = new InteractionCallback();
        outer_int.vpp_inner = this;
      }
      if (wrap_arbiters == null) {
        wrap_arbiters = VPP_ArbiterList.get(set.arbiters, true);
      } else {
        wrap_arbiters.vpp_inner.inner = set.arbiters;
      }
      wrap_arbiters.vpp_inner.zip_length = true;
      wrap_arbiters.vpp_inner.at_ite = null;
      return outer_int;
    }

    public function wrapper_body():BodyCallback {
      if (outer_body == null) {
        outer_body = new BodyCallback();
        outer_body.vpp_inner = this;
      }
      return outer_body;
    }

    public function wrapper_con():ConstraintCallback {
      if (outer_con == null) {
        outer_con = new ConstraintCallback();
        outer_con.vpp_inner = this;
      }
      return outer_con;
    }

    // Its subjects cleared, back in the pool.
    public function release():void {
      int1 = int2 = null;
      body = null;
      constraint = null;
      listener = null;
      if (wrap_arbiters != null) wrap_arbiters.vpp_inner.inner = null;
      set = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // At the end of the queue.
    public function push(o:VPP_Callback):void {
      if (prev == null) next = o; else prev.next = o;
      o.prev = prev;
      o.next = null;
      prev = o;
      length++;
    }

    // At the front of the queue.
    public function push_rev(o:VPP_Callback):void {
      if (next == null) prev = o; else next.prev = o;
      o.next = next;
      o.prev = null;
      next = o;
      length++;
    }

    public function pop():VPP_Callback {
      var ret:VPP_Callback = next;
      next = ret.next;
      if (next == null) prev = null; else next.prev = null;
      length--;
      return ret;
    }

    public function pop_rev():VPP_Callback {
      var ret:VPP_Callback = prev;
      prev = ret.prev;
      if (prev == null) next = null; else prev.next = null;
      length--;
      return ret;
    }

    // Unlinks `o` and answers the record that followed it.
    public function splice(o:VPP_Callback):VPP_Callback {
      if (o.prev == null) next = o.next; else o.prev.next = o.next;
      if (o.next == null) prev = o.prev; else o.next.prev = o.prev;
      length--;
      return o.next;
    }

    public function empty():Boolean {
      return next == null;
    }

    public function clear():void {
      while (!empty()) pop();
    }

    // The record `i` steps from the front.
    public function at(i:int):VPP_Callback {
      var ret:VPP_Callback = next;
      while (i-- > 0) ret = ret.next;
      return ret;
    }
  }
}
