// Stand-in for an interaction listener until the listener classes exist: a record as the callback
// machinery reads it, for one event on collisions, accepting any interactors on both sides.
package doubles {
  import vpp_vodi.util.VPP_Flags;

  public class CollisionListener {
    public function CollisionListener() {}

    public static function record(event:int):Object {
      var any:Object = {nonemptyintersection: function(types:*):Boolean { return true; }};
      return {event: event, itype: VPP_Flags.id_InteractionType_COLLISION, options1: any, options2: any,
              allowSleepingCallbacks: false};
    }
  }
}
