// A device too old for the game (the environment names model iPad2,5): Skylark shows the fatal text,
// the application never begins. Beside it the model table: each system string and whether it is refused.
package {
  import lumio.display.DisplayObjectContainer;
  import lumio.events.Event;
  import lumio.text.TextField;
  import pondwick.core.AppBase;
  import skylark.core.Skylark;

  public class refused extends PondwickiOS {
    public function refused() {
      super();
      for each (var system:String in ["iPhone OS 14.0 iPad8,1", "iPhone OS 9.3 iPad2,5", "iPhone OS 15.1 iPad12,1",
                                      "iPhone OS 6.1 iPod1,1", "iPhone OS 16.0 iPhone10,3", "iPhone OS 7.0 iPhone4,1"]) {
        trace(system + ": refused " + isRefusedDevice(system));
      }
      var frame:int = 0;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        if (++frame != 5) return;
        var overlay:DisplayObjectContainer = Skylark.current.nativeOverlay;
        for (var i:int = 0; i < overlay.numChildren; ++i) {
          var field:TextField = overlay.getChildAt(i) as TextField;
          if (field != null) trace("fatal text shown: " + field.text.split("\r").join("\n"));
        }
        trace("started " + rootCreated + " begun " + (AppBase.instance.hitboxDebugSprite != null));
      });
    }
  }
}
