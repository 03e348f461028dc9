// The game window on the platform's screens: their visible bounds, full screen on and off (on the Mac
// in two steps), stretching and moving the window onto a screen (in developer mode), and the resize
// and full-screen events handed to the entry object's `doResize`.
package pondwick.core {
  import lumio.display.NativeWindow;
  import lumio.display.Screen;
  import lumio.display.Stage;
  import lumio.display.StageDisplayState;
  import lumio.events.Event;
  import lumio.events.FullScreenEvent;
  import lumio.events.MouseEvent;
  import lumio.events.NativeWindowBoundsEvent;
  import lumio.geom.Rectangle;
  import lumio.utils.setTimeout;
  import quenby.utils.Console;

  public class ScreenManager {
    public static var windowAtScreen:int = 1;
    public static var windowInFullScreen:Boolean = false;
    public static var lastMoveCounter:int = 0;
    public static var allPositionedCallBack:Function;
    public static var rootAppSprite:*;
    public static var visibleScreenRectangles:Vector.<Rectangle>;

    private static function get stage():Stage { return rootAppSprite.stage; }

    private static function write(text:String):void {
      Console.instance.write(text);
    }

    public static function getScreenData(targetRootSprite:*):void {
      rootAppSprite = targetRootSprite;
      var screens:Array = Screen.screens;
      visibleScreenRectangles = new Vector.<Rectangle>(screens.length);
      for (var i:int = 0; i < screens.length; ++i) {
        var r:Rectangle = Screen(screens[i]).visibleBounds;
        visibleScreenRectangles[i] = r;
        write("getScreenData x:" + r.x + " y:" + r.y + " w:" + r.width + " h:" + r.height);
      }
      stage.addEventListener(FullScreenEvent.FULL_SCREEN, fullScreenHandler);
      stage.addEventListener(Event.RESIZE, resizeHandler);
      stage.nativeWindow.addEventListener(NativeWindowBoundsEvent.RESIZING, resizingHandler);
      stage.addEventListener(Event.MOUSE_LEAVE, mouseLeftHandler);
      stage.addEventListener(MouseEvent.MOUSE_MOVE, mouseMoveHandler);
    }

    public static function toggleFullScreen():void {
      var state:String = stage.displayState;
      if (state != StageDisplayState.FULL_SCREEN_INTERACTIVE && state != StageDisplayState.FULL_SCREEN) {
        if (AppBase.instance.os == "mac") {
          stage.displayState = StageDisplayState.FULL_SCREEN;
          setTimeout(fullScreenToInteractive, 100);
        } else {
          stage.displayState = StageDisplayState.FULL_SCREEN_INTERACTIVE;
        }
        windowInFullScreen = true;
      } else {
        stage.displayState = StageDisplayState.NORMAL;
        windowInFullScreen = false;
      }
    }

    public static function fullScreenToInteractive():void {
      stage.displayState = StageDisplayState.FULL_SCREEN_INTERACTIVE;
      if (allPositionedCallBack != null) {
        allPositionedCallBack();
        allPositionedCallBack = null;
      }
    }

    public static function fullScreenHandler(event:FullScreenEvent):void {
      write("ScreenM fullScreenHandler");
      if (event.fullScreen) rootAppSprite.doResize(true);
      else stretchWindowOnScreen(stage.nativeWindow, windowAtScreen);
    }

    public static function resizeHandler(event:Event):void {
      write("ScreenM resizeHandler");
      rootAppSprite.doResize(false);
    }

    public static function resizingHandler(event:NativeWindowBoundsEvent):void {
      write("ScreenM resizingHandler");
    }

    // Only in developer mode the window is placed; otherwise the line is all.
    public static function stretchWindowOnScreen(window:NativeWindow, screenIndex:int):void {
      write("stretchWindowOnScreen:" + screenIndex);
      if (AppBase.instance.IS_DEBUG == 0) return;
      var r:Rectangle = visibleScreenRectangles[screenIndex];
      window.x = r.x;
      window.y = r.y;
      window.width = 1620;
      window.height = 833;
      windowAtScreen = screenIndex;
    }

    public static function moveWindowOnRightmostScreen():void {
      stretchWindowOnScreen(stage.nativeWindow, visibleScreenRectangles.length - 1);
    }

    // Moves the window's corner to an offset inside screen number `screenIndex` (from 1); an offset at
    // or beyond the screen's right or bottom edge leaves that coordinate.
    public static function moveWindow(window:NativeWindow, screenIndex:int, x:Number = 0, y:Number = 0):void {
      var b:Rectangle = Screen(Screen.screens[screenIndex - 1]).bounds;
      if (b.left + x < b.right) window.x = b.left + x;
      if (b.top + y < b.bottom) window.y = b.top + y;
    }

    // The first screen whose visible bounds hold the position, edges included; 0 when none does.
    public static function pointAtScreen(targetX:uint):uint {
      for (var i:int = 0; i < visibleScreenRectangles.length; ++i) {
        var r:Rectangle = visibleScreenRectangles[i];
        if (r.x <= targetX && targetX <= r.x + r.width) return i;
      }
      return 0;
    }

    public static function doTheScretch():void {
      var i:uint = pointAtScreen(uint(stage.nativeWindow.x + MouseManager.stageX));
      write("movePointAtScreen:" + i + " windowAtScreen:" + windowAtScreen);
      stretchWindowOnScreen(stage.nativeWindow, i);
    }

    public static function mouseLeftHandler(event:Event):void {
      lastMoveCounter = -1;
    }

    public static function mouseMoveHandler(event:MouseEvent):void {
      if (lastMoveCounter == -1 && !windowInFullScreen) lastMoveCounter = 0;
    }
  }
}
