// A web view shown in a rectangle over the stage (viewPort) once it is given a stage. It loads URLs
// and strings, keeps a history, and reports "locationChanging" (cancelable) before a navigation the
// page starts itself, "locationChange", "complete" and "error"; "focusIn" and "focusOut" tell when the
// view takes and gives up the keyboard focus. After dispose every member throws ArgumentError 2004.
package lumio.media {
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.Sprite;
  import lumio.display.Stage;
  import lumio.events.EventDispatcher;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.ui.Keyboard;

  // The sprite that stands for a web view on its stage's display list: while it holds the stage's
  // focus, the tab key stays with it, the system keys (back, menu, search) reach the stage's
  // listeners, and the view learns when the focus has left it.
  [native(cls="StageWebViewImplClass", instance="StageWebViewImplObject", methods="auto", create="instance")]
  public class StageWebViewImpl extends Sprite {
    public function StageWebViewImpl() {
      super();
      focusRect = false;
      tabIndex = -1;
      tabEnabled = true;
      addEventListener(FocusEvent.KEY_FOCUS_CHANGE, onKeyFocusChange, false, 0, false);
      addEventListener(FocusEvent.FOCUS_OUT, onFocusOut, false, 0, false);
      addEventListener(KeyboardEvent.KEY_DOWN, onKeyDown, false, int.MAX_VALUE, false);
      addEventListener(KeyboardEvent.KEY_UP, onKeyUp, false, int.MAX_VALUE, false);
    }

    private static function isSystemKey(keyCode:uint):Boolean {
      return keyCode == Keyboard.BACK || keyCode == Keyboard.MENU || keyCode == Keyboard.SEARCH;
    }

    // A system key goes to the stage's listeners; its default stays prevented unless the stage
    // dispatch ran without a listener preventing it.
    private function onKeyDown(e:KeyboardEvent):void {
      if (!isSystemKey(e.keyCode)) return;
      if (stage != null) {
        var notPrevented:Boolean = stage.dispatchEvent(e);
        e.stopImmediatePropagation();
        if (notPrevented) return;
      } else {
        e.stopImmediatePropagation();
      }
      e.preventDefault();
    }

    private function onKeyUp(e:KeyboardEvent):void {
      if (!isSystemKey(e.keyCode)) return;
      if (stage != null) stage.dispatchEvent(e);
      e.stopImmediatePropagation();
    }

    // Focus that moves to something inside the sprite comes back to the sprite; focus that leaves it
    // leaves the view.
    private function onFocusOut(e:FocusEvent):void {
      var related:DisplayObject = e.relatedObject as DisplayObject;
      if (related != null && contains(related)) {
        if (stage != null) stage.focus = this;
      } else {
        onNativeFocusOut();
      }
    }

    private function onKeyFocusChange(e:FocusEvent):void {
      e.preventDefault();
    }

    private native function onNativeFocusOut():void;
  }

  [native(cls="StageWebViewClass", instance="StageWebViewObject", methods="auto", create="instance")]
  public final class StageWebView extends EventDispatcher {
    public function StageWebView(useNative:Boolean = false, mediaPlaybackRequiresUserAction:Boolean = true) {
      super();
      init(useNative, mediaPlaybackRequiresUserAction);
    }

    public static native function get isSupported():Boolean;

    private native function init(preferNative:Boolean, mediaPlaybackRequiresUserAction:Boolean):void;
    // The view's sprite, once the view is known to be live (ArgumentError 2004 otherwise).
    private native function checkedSprite():StageWebViewImpl;
    private native function attachToWindow():void;
    private native function detachFromWindow():void;
    private native function release():void;
    private native function setViewPortValues(isSet:Boolean, x:Number, y:Number, width:Number, height:Number):void;

    public native function loadURL(url:String):void;
    public native function loadString(text:String, mimeType:String = "text/html"):void;
    public native function stop():void;
    public native function reload():void;
    public native function historyBack():void;
    public native function historyForward():void;
    public native function get location():String;
    public native function get title():String;
    public native function get isHistoryBackEnabled():Boolean;
    public native function get isHistoryForwardEnabled():Boolean;
    public native function get viewPort():Rectangle;
    public native function assignFocus(direction:String = "none"):void;
    public native function drawViewPortToBitmapData(bitmap:BitmapData):void;
    public native function get mediaPlaybackRequiresUserAction():Boolean;
    public native function set mediaPlaybackRequiresUserAction(value:Boolean):void;

    public function set viewPort(rect:Rectangle):void {
      if (rect == null) {
        setViewPortValues(false, 0, 0, 0, 0);
      } else {
        setViewPortValues(true, rect.x, rect.y, rect.width, rect.height);
      }
    }

    public function get stage():Stage {
      return checkedSprite().stage;
    }

    // The sprite leaves the old stage's window and children, then joins the new stage's.
    public function set stage(value:Stage):void {
      var sprite:StageWebViewImpl = checkedSprite();
      var old:Stage = sprite.stage;
      if (old == value) return;
      if (old != null) {
        detachFromWindow();
        old.removeChild(sprite);
      }
      if (value != null) {
        value.addChild(sprite);
        attachToWindow();
      }
    }

    // The view leaves its stage at once; its platform view is released on a later turn.
    public function dispose():void {
      var sprite:StageWebViewImpl = checkedSprite();
      var old:Stage = sprite.stage;
      if (old != null) {
        detachFromWindow();
        old.removeChild(sprite);
      }
      release();
    }
  }
}
