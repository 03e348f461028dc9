// What a shape asks of the body that owns it: whether it is in a space, waking it there, refreshing
// its arbiters, marking its derived values stale when a shape's change reaches them, and its
// placement for the shape's world values.
package vpp_vodi.shape {
  import vpp_vodi.geom.VPP_Mat23;

  public interface VPP_ShapeBody {
    function inSpace():Boolean;
    // Wakes the body in its space; out of a space nothing happens.
    function wake():void;
    function refreshArbiters():void;
    // A shape's area, inertia or density changed: the body's centres, mass and inertia are stale.
    function shapeMassChanged():void;
    // A shape's local centre moved: the body's local and world centres are stale.
    function shapeCentreChanged():void;
    // A shape's world box is stale, so the body's is.
    function shapeBoundsChanged():void;
    // The body's local-to-world transform, rotation brought up to date: a turn by the body's angle
    // (a = d = cos, c = -b = sin) and its position as the translation.
    function placement():VPP_Mat23;
  }
}
