// Full screen with a source rectangle (content of version 15: the last versions that may set one): the
// application starts full screen (its status bar hidden), so a source rectangle letterboxes the stage's
// view to the source's aspect, centred in the window (a noScale stage takes the view's size: 240 x 180
// of the 320 x 180 window for a 4:3 source); leaving full screen gives the whole window back. Entering
// full screen needs a user's input (SecurityError 2152 otherwise): a mouse release enters it again. (No
// independent oracle exists for these sequences: the expected lines follow the rules of the full-screen
// frame.) The full-screen size is the window's, in the aspect ratio the stage keeps (any here).
package {
  import lumio.display.Sprite;
  import lumio.display.StageScaleMode;
  import lumio.events.Event;
  import lumio.events.FullScreenEvent;
  import lumio.events.MouseEvent;
  import lumio.geom.Rectangle;

  public class fullscreen_letterbox extends Sprite {
    private var frame:int = 0;

    public function fullscreen_letterbox() {
      stage.scaleMode = StageScaleMode.NO_SCALE;
      stage.addEventListener(Event.RESIZE, onResize);
      stage.addEventListener(FullScreenEvent.FULL_SCREEN, onFullScreen);
      stage.addEventListener(MouseEvent.MOUSE_UP, onRelease);
      addEventListener(Event.ENTER_FRAME, onFrame);
      trace("start", stage.displayState, stage.stageWidth + "x" + stage.stageHeight, stage.fullScreenSourceRect);
      trace("full-screen size", stage.fullScreenWidth + "x" + stage.fullScreenHeight);
    }

    private function onFrame(e:Event):void {
      ++frame;
      if (frame == 2) {
        stage.fullScreenSourceRect = new Rectangle(0, 0, 400.4, 299.6);
        trace("source", stage.fullScreenSourceRect);
      } else if (frame == 5) {
        stage.displayState = "normal";
        trace("left", stage.displayState);
        try {
          stage.displayState = "fullScreen";
        } catch (error:Error) {
          trace(error);
        }
      }
    }

    private function onRelease(e:MouseEvent):void {
      stage.displayState = "fullScreen";
      trace("released", stage.displayState);
    }

    private function onFullScreen(e:FullScreenEvent):void {
      trace("fullScreen event", e.fullScreen, e.interactive);
    }

    private function onResize(e:Event):void {
      trace("resize", stage.stageWidth + "x" + stage.stageHeight, stage.displayState);
    }
  }
}
