// Keys the user presses while the web view's sprite holds the stage's focus: Tab leaves the focus
// with it (another tab-enabled sprite is never reached), and a letter key passes its listeners to the
// stage untouched.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.media.StageWebView;

  public class web_view_keys extends MovieClip {
    private var view:StageWebView = new StageWebView();
    private var other:Sprite = new Sprite();
    private var sprite:Sprite;
    private var frame:int = 0;

    public function web_view_keys() {
      other.tabEnabled = true;
      other.tabIndex = 1;
      other.graphics.beginFill(0xff0000);
      other.graphics.drawRect(0, 0, 20, 20);
      addChild(other);
      view.stage = stage;
      sprite = Sprite(stage.getChildAt(stage.numChildren - 1));
      stage.focus = sprite;
      stage.addEventListener(FocusEvent.KEY_FOCUS_CHANGE, function(e:FocusEvent):void {
        trace("stage keyFocusChange", e.keyCode, "prevented", e.isDefaultPrevented());
      });
      stage.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("stage keyDown", e.keyCode, "target is the sprite", e.target == sprite, "prevented", e.isDefaultPrevented());
      });
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        ++frame;
        if (frame == 3) trace("frame", frame, "focus on the view", stage.focus == sprite);
      });
    }
  }
}
