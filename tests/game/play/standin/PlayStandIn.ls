// A stand-in of the game for the play runner's own tests, on the game's block: it loads the saved
// level (1 on a fresh start, and saves the defaults), reports a tap with the level it moves on to
// (saved), pauses and resumes the sound manager when the application resigns and becomes active, and
// fills the screen with a colour of its level.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.display.StageAlign;
  import lumio.display.StageScaleMode;
  import lumio.events.Event;
  import lumio.events.InvokeEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  import pondwick.core.DataSaverBin;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import quenby.utils.Console;

  public class PlayStandIn extends Sprite {
    private static const COLOURS:Array = [0x000000, 0x3366CC, 0xCC6633, 0x33CC66];
    private var level:int;

    public function PlayStandIn() {
      // The console hears the launch arguments (--console-echo) first; the start follows them.
      Console.instance;
      NativeApplication.nativeApplication.addEventListener(InvokeEvent.INVOKE, start);
    }

    private function start(event:InvokeEvent):void {
      NativeApplication.nativeApplication.removeEventListener(InvokeEvent.INVOKE, start);
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      DataSaverBin.instance.init();
      var saves:PondwickSaveData = PondwickSaveData.instance;
      saves.loadSlotAll(function():void {
        level = int(saves.getData("lvl", "at_level")) || 1;
        if (level == 1) save();
        Console.instance.write("level " + level);
        paint();
      });
      // Stage coordinates are the screen's pixels.
      stage.scaleMode = StageScaleMode.NO_SCALE;
      stage.align = StageAlign.TOP_LEFT;
      stage.addEventListener(TouchEvent.TOUCH_BEGIN, function(touch:TouchEvent):void {
        level += 1;
        save();
        Console.instance.write("tap at " + Math.round(touch.stageX) + " " + Math.round(touch.stageY) + ": level " + level);
        paint();
      });
      NativeApplication.nativeApplication.addEventListener(Event.DEACTIVATE, function(event:Event):void {
        SoundManager.instance.pause();
        Console.instance.write("paused");
      });
      NativeApplication.nativeApplication.addEventListener(Event.ACTIVATE, function(event:Event):void {
        SoundManager.instance.resume();
        Console.instance.write("resumed");
      });
    }

    private function save():void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      saves.setData("lvl", "at_level", level);
      saves.saveSlotAll();
    }

    private function paint():void {
      graphics.clear();
      graphics.beginFill(COLOURS[level % COLOURS.length]);
      graphics.drawRect(0, 0, 4096, 4096);
      graphics.endFill();
    }
  }
}
