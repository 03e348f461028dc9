// A body's placement as the sweeps move it (position, and rotation with its sine and cosine), kept to
// be put back exactly after a convex cast's sweep. Pooled on `vpp_pool`, linked through `next`.
package vpp_vodi.space {
  import vpp_vodi.phys.VPP_Body;

  public class VPP_Placement {
    public static var vpp_pool:VPP_Placement = null;

    public var posx:Number = 0;
    public var posy:Number = 0;
    public var rot:Number = 0;
    public var axisx:Number = 0;
    public var axisy:Number = 0;
    public var next:VPP_Placement = null;

    public function VPP_Placement() {}

    public static function of(b:VPP_Body):VPP_Placement {
      var p:VPP_Placement = vpp_pool;
      if (p == null) {
        p = new VPP_Placement();
      } else {
        vpp_pool = p.next;
        p.next = null;
      }
      p.posx = b.posx;
      p.posy = b.posy;
      p.rot = b.rot;
      p.axisx = b.axisx;
      p.axisy = b.axisy;
      return p;
    }

    // The body back where it was, at sweep time 0 with its own angular velocity.
    public function restore(b:VPP_Body):void {
      b.posx = posx;
      b.posy = posy;
      b.rot = rot;
      b.axisx = axisx;
      b.axisy = axisy;
      b.sweepTime = 0;
      b.sweep_angvel = b.angvel;
    }

    public function release():void {
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}
