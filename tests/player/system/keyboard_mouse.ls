// The keyboard's answers and constants, before and after a key reaches the stage, and the pointer's:
// the device shows no pointer, so cursors are unsupported and every cursor operation is accepted
// without effect. Mouse events carry the stage point of their local one.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.geom.Point;
  import lumio.system.System;
  import lumio.ui.KeyLocation;
  import lumio.ui.Keyboard;
  import lumio.ui.KeyboardType;
  import lumio.ui.Mouse;
  import lumio.ui.MouseCursor;
  import lumio.ui.MouseCursorData;

  public class keyboard_mouse extends MovieClip {
    public var box:Sprite;

    public function keyboard_mouse() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      keyboardState("start");
      var codes:Array = ["NUMBER_0", "A", "Z", "F1", "F15", "NUMPAD_0", "NUMPAD_ENTER", "NUMPAD_DIVIDE", "SEMICOLON",
                         "BACKQUOTE", "LEFTBRACKET", "QUOTE", "ENTER", "COMMAND", "NUMPAD", "DELETE", "RED", "SEARCH",
                         "PLAY_PAUSE"];
      var line:Array = [];
      for each (var code:String in codes) line.push(code + "=" + Keyboard[code]);
      trace(line.join(" "));
      trace("names", Keyboard.KEYNAME_UPARROW, Keyboard.KEYNAME_F35, Keyboard.KEYNAME_PAGEDOWN, Keyboard.KEYNAME_SYSTEM,
            Keyboard.KEYNAME_PLAYPAUSE);
      trace("characters", Keyboard.STRING_UPARROW.charCodeAt(0).toString(16), Keyboard.STRING_F1.charCodeAt(0).toString(16),
            Keyboard.STRING_MODESWITCH.charCodeAt(0).toString(16), Keyboard.STRING_MODESWITCH.length);
      trace("CharCodeStrings", Keyboard.CharCodeStrings.length, Keyboard.CharCodeStrings[0],
            Keyboard.CharCodeStrings[72]);
      trace("locations", KeyLocation.STANDARD, KeyLocation.LEFT, KeyLocation.RIGHT, KeyLocation.NUM_PAD, KeyLocation.D_PAD,
            "types", KeyboardType.ALPHANUMERIC, KeyboardType.KEYPAD, KeyboardType.NONE);

      Mouse.cursor = MouseCursor.HAND;
      Mouse.cursor = "not a cursor";
      Mouse.cursor = null;
      Mouse.hide();
      Mouse.show();
      Mouse.registerCursor("mine", new MouseCursorData());
      Mouse.unregisterCursor("mine");
      trace("mouse", Mouse.supportsCursor, Mouse.supportsNativeCursor, Mouse.cursor, "cursors", MouseCursor.AUTO,
            MouseCursor.ARROW, MouseCursor.BUTTON, MouseCursor.HAND, MouseCursor.IBEAM);
      var data:MouseCursorData = new MouseCursorData();
      trace("cursor data", data.data, data.hotSpot, data.frameRate);
      var spot:Point = new Point(3, 4);
      data.hotSpot = spot;
      spot.x = 9;
      data.hotSpot.y = 7;
      data.frameRate = -5;
      trace("cursor data", data.hotSpot, data.hotSpot == data.hotSpot, data.frameRate);
      data.frameRate = NaN;
      trace("NaN rate", data.frameRate);
      try {
        data.hotSpot = null;
      } catch (error:Error) {
        trace("null hotSpot", error.errorID, data.hotSpot);
      }

      stage.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("keyDown", e.keyCode);
        keyboardState("after key");
      });
      // A key's release and the pointer's are the user's actions: the clipboard may be set then.
      stage.addEventListener(KeyboardEvent.KEY_UP, function(e:KeyboardEvent):void {
        System.setClipboard("key " + e.keyCode);
        trace("keyUp", e.keyCode, "clipboard set");
      });
      stage.addEventListener(MouseEvent.MOUSE_UP, function(e:MouseEvent):void {
        System.setClipboard("mouse");
        trace("mouseUp clipboard set");
      });
      stage.addEventListener(MouseEvent.MOUSE_DOWN, function(e:MouseEvent):void {
        // The view's local point carries a rounding error of the device matrix, so both are rounded.
        trace("mouseDown", e.target.name, "local", Math.round(e.localX * 20) / 20, Math.round(e.localY * 20) / 20,
              "stage", Math.round(e.stageX), Math.round(e.stageY));
      });
      trace("loose mouse event", new MouseEvent(MouseEvent.CLICK, true, false, 5, 6).stageX);
    }

    private function keyboardState(when:String):void {
      trace(when, "capsLock", Keyboard.capsLock, "numLock", Keyboard.numLock, "virtual", Keyboard.hasVirtualKeyboard,
            "physical", Keyboard.physicalKeyboardType, "accessible", Keyboard.isAccessible());
    }
  }
}
