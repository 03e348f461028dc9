// A record of the polygon cutter in one of two roles. A vertex record mirrors one input vertex (`vert`)
// with its position, its side value against the line and the side it is given (`positive`); the
// vertex records form their own ring through `prev` and `next`. A path record stands for one piece
// of the walk (`vert` the first vertex of its ring) and is an element of the union-find over pieces
// (`parent`, `rank`, `used` once its polygon is out). Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  public class VPP_CutVert {
    public static var vpp_pool:VPP_CutVert = null;

    public var vert:VPP_GeomVert = null;
    public var value:Number = 0;
    public var used:Boolean = false;
    public var rank:int = 0;
    public var prev:VPP_CutVert = null;
    public var posy:Number = 0;
    public var posx:Number = 0;
    public var positive:Boolean = false;
    public var parent:VPP_CutVert = null;
    public var next:VPP_CutVert = null;

    public function VPP_CutVert() {}

    // A one-element set of the union-find, for the ring whose first vertex is `poly`.
    public static function path(poly:VPP_GeomVert):VPP_CutVert {
      var ret:VPP_CutVert = vpp_pool;
      if (ret === null) {
        ret = new VPP_CutVert();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.vert = poly;
      ret.parent = ret;
      ret.rank = 0;
      ret.used = false;
      return ret;
    }

    public function release():void {
      vert = null;
      parent = null;
      prev = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}
