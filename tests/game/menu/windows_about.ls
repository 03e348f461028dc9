// The menu windows: the bar operations' windows and button states, the about window built for both
// languages (its image scaled at the container's origin, the credit pictures at their places in drawing
// order, the container hidden), and the pop on the tweening clock: in past the resting scale and back,
// out past it and down to 0.2, hidden only when the shrinking tween completes.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import pondwick.core.MenuWindows;
  import pondwick.core.Pop;
  import skylark.display.DisplayObject;
  import skylark.display.Quad;

  public class windows_about extends Sprite {
    private var popped:Quad = new Quad(10, 10, 0);
    private var hidden:Quad = new Quad(10, 10, 0);
    private var frames:int = 0;

    public function windows_about() {
      switches();
      about(1);
      about(2);
      Pop.popIn(popped, 1.4285);
      Pop.popOut(hidden, 1.4285);
      addEventListener(Event.ENTER_FRAME, sample);
    }

    private function switches():void {
      for each (var operation:String in ["displayAboutMenu", "displayThanksMenu", "displayExitMenu",
                                         "displayAchievementMenu", "displayLoadMenu", "displayNothing"]) {
        var row:Array = MenuWindows.switchOf(operation);
        if (row == null) {
          trace(operation + ": no window");
          continue;
        }
        var states:Array = [];
        for (var i:int = 0; i < MenuWindows.BAR_BUTTONS.length; ++i) states.push(MenuWindows.BAR_BUTTONS[i] + "=" + row[2][i]);
        trace(operation + ":", row[1], states.join(" "));
      }
    }

    private function about(language:int):void {
      var pictures:Object = {};
      for each (var row:Array in MenuWindows.ABOUT_PICTURES) {
        for each (var suffix:String in ["", "_ch"]) {
          var picture:Quad = new Quad(2, 2, 0);
          picture.name = row[0] + suffix;
          picture.visible = false;
          pictures[picture.name] = picture;
        }
      }
      var container:skylark.display.Sprite = new skylark.display.Sprite();
      var image:Quad = new Quad(2, 2, 0);
      image.name = "okno_about";
      image.x = 5;
      MenuWindows.buildAbout(container, image, pictures, language, 1.4285);
      var placed:Array = [];
      for (var i:int = 0; i < container.numChildren; ++i) {
        var child:DisplayObject = container.getChildAt(i);
        placed.push(child.name + "@" + child.x + "," + child.y + (child.visible ? "" : " hidden") +
                    (child.scaleX != 1 ? " scale " + child.scaleX : ""));
      }
      trace("about, language", language + ":", "container visible", container.visible);
      trace("  " + placed.join(" "));
    }

    // Scales a frame at a time (60 a second: a pop's tween lasts six frames).
    private function sample(event:Event):void {
      if (++frames > 16) return;
      trace("frame", frames, "in", Math.round(popped.scaleX * 1000) / 1000, "out", Math.round(hidden.scaleX * 1000) / 1000,
            hidden.visible ? "shown" : "hidden");
    }
  }
}
