// A test scene for scripted play: the game's own start-up with Game Center switched on, whose level,
// once begun, earns "ach1" as a level does (the key set, the slots saved, the menu's notice raised),
// and then again, as a second notice of the same key; later it becomes the firm's edition, signed in
// with Tolkette, and opens the service window. What happens next is the taps' doing.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import quenby.utils.Console;

  public class PlayScene extends PondwickiOS {
    public static const EARN_AT:int = 10;
    public static const SERVICE_AT:int = 120;
    private var frame:int = 0;
    private var begun:int = -1;

    public function PlayScene() {
      super();
      AppBase.instance.IS_IOS_GC = 1;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var app:AppBase = AppBase.instance;
        frame += 1;
        if (begun < 0) {
          if (app.sRoot == null || app.sRoot.scene == null) return;
          begun = frame;
        }
        if (frame - begun == EARN_AT) {
          earn("ach1");
          earn("ach1");
        } else if (frame - begun == SERVICE_AT) {
          app.IS_MARROWBY = 1;
          app.IS_MARROWBY_LOGIN = 2;
          app.sRoot.pondwickMenu.displayMarrowbyServiceMenu();
          Console.instance.write("test scene: service window");
        }
      });
    }

    private static function earn(key:String):void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      saves.setData("ach", key, 1);
      saves.saveSlotAll();
      AppBase.instance.sRoot.pondwickMenu.displayZisk(key);
      Console.instance.write("test scene: earned " + key);
    }
  }
}
