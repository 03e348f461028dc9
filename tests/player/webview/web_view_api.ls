// The web view's checks and its sprite's focus and key rules, without a network: viewport rounding
// and range errors, null arguments, assignFocus on and off a stage, the sprite as the stage's child,
// the system keys reaching the stage's listeners, the tab key kept, focus leaving the sprite, a
// refused protocol, string pages with their events and history, the bitmap size check, and disposal.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.LocationChangeEvent;
  import lumio.geom.Rectangle;
  import lumio.media.StageWebView;
  import lumio.ui.Keyboard;

  public class web_view_api extends MovieClip {
    private var view:StageWebView;

    public function web_view_api() {
      trace("supported:", StageWebView.isSupported);
      view = new StageWebView();
      trace("fresh:", view.viewPort, view.location, view.title, view.isHistoryBackEnabled, view.isHistoryForwardEnabled,
            view.stage, view.mediaPlaybackRequiresUserAction);
      viewports();
      nulls();
      focusAndKeys();
      refusedAndJavascript();
      stringPage();
    }

    private function tryCall(label:String, call:Function):void {
      try {
        call();
        trace(label + ": ok");
      } catch (e:Error) {
        trace(label + ":", e.name, e.errorID);
      }
    }

    private function viewports():void {
      var cases:Array = [
        [8191, -8192, 8191.4, 0], [0, 0, 8192, 10], [0, 0, 10, 8192], [1.5, 0, 10, 10], [2.5, 0, 10, 10],
        [-8193, 0, 1, 1], [0, 8192, 1, 1], [0, -8193, 1, 1], [8192, 0, 1, 1], [0, 0, -0.4, 1], [0, 0, -0.6, 1],
        [NaN, 0, 1, 1], [0, 0, Infinity, 1], [0, 0, 5, 0], [10, 20, 300, 200]];
      for each (var c:Array in cases) {
        tryCall("viewPort " + c.join(","), function():void {
          view.viewPort = new Rectangle(c[0], c[1], c[2], c[3]);
          trace("  reads", view.viewPort);
        });
      }
      view.viewPort = null;
      trace("null viewPort:", view.viewPort);
      view.viewPort = new Rectangle(10, 20, 300, 200);
    }

    private function nulls():void {
      tryCall("loadURL null", function():void { view.loadURL(null); });
      tryCall("loadString null text", function():void { view.loadString(null); });
      tryCall("loadString null type", function():void { view.loadString("<p>", null); });
      tryCall("assignFocus null", function():void { view.assignFocus(null); });
      tryCall("draw null", function():void { view.drawViewPortToBitmapData(null); });
      tryCall("draw 300x199", function():void { view.drawViewPortToBitmapData(new BitmapData(300, 199)); });
      tryCall("draw 300x200", function():void { view.drawViewPortToBitmapData(new BitmapData(300, 200)); });
    }

    private function focusAndKeys():void {
      view.addEventListener(FocusEvent.FOCUS_IN, function(e:FocusEvent):void {
        trace("view focusIn", e.direction, e.bubbles, e.cancelable, e.relatedObject);
      });
      view.addEventListener(FocusEvent.FOCUS_OUT, function(e:FocusEvent):void {
        trace("view focusOut", e.direction, e.bubbles, e.cancelable);
      });
      tryCall("assignFocus sideways off stage", function():void { view.assignFocus("sideways"); });
      var children:int = stage.numChildren;
      view.stage = stage;
      view.stage = stage;
      trace("stage children:", stage.numChildren - children, view.stage == stage);
      var sprite:Sprite = Sprite(stage.getChildAt(stage.numChildren - 1));
      trace("sprite:", sprite.focusRect, sprite.tabIndex, sprite.tabEnabled);
      tryCall("assignFocus sideways on stage", function():void { view.assignFocus("sideways"); });
      tryCall("assignFocus top", function():void { view.assignFocus("top"); });
      tryCall("assignFocus bottom again", function():void { view.assignFocus("bottom"); });

      stage.focus = sprite;
      var preventAtStage:Boolean = false;
      var stageKeys:Function = function(e:KeyboardEvent):void {
        trace("  stage hears", e.type, e.keyCode);
        if (preventAtStage) e.preventDefault();
      };
      stage.addEventListener(KeyboardEvent.KEY_DOWN, stageKeys);
      stage.addEventListener(KeyboardEvent.KEY_UP, stageKeys);
      var later:Function = function(e:KeyboardEvent):void { trace("  sprite's later listener", e.keyCode); };
      sprite.addEventListener(KeyboardEvent.KEY_DOWN, later);
      var keys:Array = [[Keyboard.BACK, false], [Keyboard.BACK, true], [Keyboard.MENU, true], [Keyboard.SEARCH, false],
                        [Keyboard.A, true]];
      for each (var k:Array in keys) {
        preventAtStage = k[1];
        var down:KeyboardEvent = new KeyboardEvent(KeyboardEvent.KEY_DOWN, true, true, 0, k[0]);
        trace("keyDown", k[0], "stage prevents", k[1]);
        sprite.dispatchEvent(down);
        trace("  prevented at sprite:", down.isDefaultPrevented());
      }
      var up:KeyboardEvent = new KeyboardEvent(KeyboardEvent.KEY_UP, true, true, 0, Keyboard.MENU);
      trace("keyUp menu");
      sprite.dispatchEvent(up);
      stage.removeEventListener(KeyboardEvent.KEY_DOWN, stageKeys);
      stage.removeEventListener(KeyboardEvent.KEY_UP, stageKeys);

      var tab:FocusEvent = new FocusEvent(FocusEvent.KEY_FOCUS_CHANGE, true, true, null, false, Keyboard.TAB);
      sprite.dispatchEvent(tab);
      trace("tab prevented:", tab.isDefaultPrevented(), stage.focus == sprite);

      var inner:Sprite = new Sprite();
      sprite.addChild(inner);
      sprite.dispatchEvent(new FocusEvent(FocusEvent.FOCUS_OUT, true, false, inner));
      trace("focus to a child comes back:", stage.focus == sprite);
      trace("focus to the stage:");
      stage.focus = stage;
      trace("focus again, out again:");
      view.assignFocus();
      sprite.dispatchEvent(new FocusEvent(FocusEvent.FOCUS_OUT, true, false, null));
    }

    private function refusedAndJavascript():void {
      var refused:StageWebView = new StageWebView();
      refused.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void {
        trace("refused error:", e.errorID, e.text, e.bubbles, e.cancelable);
      });
      refused.addEventListener(LocationChangeEvent.LOCATION_CHANGE, function(e:LocationChangeEvent):void {
        trace("refused locationChange", e.location);
      });
      for each (var url:String in ["tel:+123", "sms:5", "app:/page.html", "nonsense", "javascript:alert(1)"]) {
        refused.loadURL(url);
        trace("after", url, "location", refused.location, "title", "'" + refused.title + "'");
      }
    }

    private function stringPage():void {
      var first:String = "<html><head><title>  A &amp; B\n page </title></head></html>";
      var text:String = first;
      view.addEventListener(LocationChangeEvent.LOCATION_CHANGING, function(e:LocationChangeEvent):void {
        trace("string locationChanging", e.location);
      });
      view.addEventListener(LocationChangeEvent.LOCATION_CHANGE, function(e:LocationChangeEvent):void {
        trace("string locationChange", e.location == text, e.cancelable);
      });
      var completes:int = 0;
      view.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("string complete", view.location, "title '" + view.title + "'", view.isHistoryBackEnabled);
        ++completes;
        if (completes == 1) {
          text = "<title>plain</title>";
          view.loadString(text, "text/plain");
        } else if (completes == 2) {
          // Both strings were loaded within a second: going back shows the first one's own text.
          text = first;
          view.historyBack();
        } else {
          disposal();
        }
      });
      view.loadString(text);
      trace("string loading", view.location == text, "title '" + view.title + "'");
    }

    private function disposal():void {
      var children:int = stage.numChildren;
      view.dispose();
      trace("disposed, stage children:", stage.numChildren - children);
      tryCall("location after dispose", function():void { trace(view.location); });
      tryCall("stage after dispose", function():void { view.stage = null; });
      tryCall("loadURL null after dispose", function():void { view.loadURL(null); });
      tryCall("second dispose", function():void { view.dispose(); });
      tryCall("viewPort after dispose", function():void { view.viewPort = null; });
      trace("done");
    }
  }
}
