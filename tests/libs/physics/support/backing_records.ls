// The public lists' backing records: the owner's refresh run once per invalidation (also when the
// refresh itself reads the list), the change notice finding the record already due, the caches
// valmod drops after each kind of change of the node list, modified, and views made by get.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2List;
  import vodi.shape.ShapeList;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Vec2;
  import vpp_vodi.util.VNPNode_VPP_Vec2;
  import vpp_vodi.util.VPP_ShapeList;
  import vpp_vodi.util.VPP_Vec2List;

  public class backing_records extends Sprite {
    // "at- push+ zip+ m- p-": the cursor and remembered last node set or not, the length stale or
    // not, and the node list's flags.
    private static function caches(r:VPP_Vec2List):String {
      return ["at" + (r.at_ite != null ? "+" : "-"), "push" + (r.push_ite != null ? "+" : "-"),
              "zip" + (r.zip_length ? "+" : "-"), "m" + (r.inner.modified ? "+" : "-"),
              "p" + (r.inner.pushmod ? "+" : "-")].join(" ");
    }

    public function backing_records() {
      var r:VPP_Vec2List = new VPP_Vec2List();
      var refreshes:int = 0;
      r._validate = function():void { refreshes++; r.validate(); r.valmod(); };
      r.validate();
      r.validate();
      trace("two validates, one refresh:", refreshes, "due", r._invalidated);
      var seen:Array = [];
      r._invalidate = function(changed:VPP_Vec2List):void { seen.push(changed === r, changed._invalidated); };
      r.invalidate();
      r.valmod();
      trace("notice gets the record, already due:", seen.join(" "), "refreshed again:", refreshes);
      var bare:VPP_Vec2List = new VPP_Vec2List();
      bare.validate();
      bare.invalidate();
      trace("without hooks: due after invalidate", bare._invalidated, "outer", bare.outer, "internal", VPP_Vec2List.vpp_internal);

      var changes:Array = [
        ["nothing, pushmod set", function(l:VNPList_VPP_Vec2):void { l.pushmod = true; }],
        ["add", function(l:VNPList_VPP_Vec2):void { l.add(VPP_Vec2.get(0, 0)); }],
        ["insert", function(l:VNPList_VPP_Vec2):void { l.insert(null, VPP_Vec2.get(0, 0)); }],
        ["erase", function(l:VNPList_VPP_Vec2):void { l.erase(null); }],
        ["clear of a full list", function(l:VNPList_VPP_Vec2):void { l.clear(); }]];
      for each (var c:Array in changes) {
        var rec:VPP_Vec2List = new VPP_Vec2List();
        rec.inner.add(VPP_Vec2.get(1, 0));
        rec.valmod();
        rec.at_ite = rec.inner.head;
        rec.push_ite = rec.inner.head;
        rec.zip_length = false;
        c[1](rec.inner);
        rec.valmod();
        trace("valmod after", c[0] + ":", caches(rec));
      }
      var cleared:VPP_Vec2List = new VPP_Vec2List();
      cleared.valmod();
      cleared.inner.clear();
      cleared.at_ite = new VNPNode_VPP_Vec2();
      cleared.valmod();
      trace("valmod after clear of an empty list:", caches(cleared));
      cleared.inner.modified = true;
      cleared.push_ite = cleared.at_ite;
      cleared.zip_length = false;
      cleared.modified();
      trace("modified():", caches(cleared));

      var shapes:VNPList_VPP_Shape = new VNPList_VPP_Shape();
      var view:ShapeList = VPP_ShapeList.get(shapes);
      var fixed:ShapeList = VPP_ShapeList.get(shapes, true);
      trace("get: inner shared", view.vpp_inner.inner === shapes, "outer", view.vpp_inner.outer === view, "zip",
            view.vpp_inner.zip_length, "due", view.vpp_inner._invalidated, "immutable", view.vpp_inner.immutable,
            fixed.vpp_inner.immutable, "length", view.length);
      var list:Vec2List = new Vec2List();
      var it:* = list.iterator();
      trace("iterator made for an empty pool leaves internal", VPP_Vec2List.vpp_internal, it.hasNext());
    }
  }
}
