// The game's pointer input. It listens on the native stage for touches (or, in mouse mode, the mouse
// and keys), keeps the pointer in design units (the 1920x1080 space of the scenes) in class-wide
// fields, accepts one primary touch at a time and calls the handlers game code registers for the
// begin, move and end of a touch and for presses on targets. With the application's deferred mode
// the handlers are queued and run on the next frame.
package pondwick.core {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;
  import quenby.utils.Console;

  public class MouseManager extends Sprite {
    private static var _instance:MouseManager;

    // The pointer in design units and in stage pixels from the view port's corner; the primary touch.
    public static var mMouseX:Number = 0;
    public static var mMouseY:Number = 0;
    public static var stageX:Number = 0;
    public static var stageY:Number = 0;
    public static var mDown:Boolean = false;
    public static var mDownMouseX:Number = 0;
    public static var mDownMouseY:Number = 0;
    // The mapping the entry object computes on every resize: stage pixels per design unit, its
    // inverse, and the content area's offset in the window.
    public static var isFullscreen:Boolean = false;
    public static var factor:Number = 1;
    public static var factorInv:Number = 1;
    public static var factor60:Number = 1;
    public static var dx:Number = 0;
    public static var dy:Number = 0;
    public static var enabled:Boolean = true;
    // "touch" listens to touches; anything else to the mouse and keys. Set by the application object.
    public var ctrl:String;
    public var isRunning:Boolean = false;
    public var cursorNumber:int = 0;
    public var MAX_CURSOR_NUMBER:int = 1;
    public var activePoint:int = 0;
    public var toProcess:Array = [];
    public var touchBeginHandlers:Array = [];
    public var touchMoveHandlers:Array = [];
    public var touchEndHandlers:Array = [];
    public var touchTargets:Array = [];
    public var touchClickHandlers:Array = [];
    public var keyDownHandlers:Array = [];
    public var keyUpHandlers:Array = [];

    public function MouseManager() {
      super();
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      Multitouch.mapTouchToMouse = true;
    }

    public static function get instance():MouseManager {
      if (_instance == null) _instance = new MouseManager();
      return _instance;
    }

    // The stage events of the input mode, each with its handler.
    private function subscriptions():Array {
      var pointer:Array = ctrl == "touch"
        ? [TouchEvent.TOUCH_BEGIN, touchBeginHandler, TouchEvent.TOUCH_END, touchEndHandler, TouchEvent.TOUCH_MOVE, touchMoveHandler]
        : [MouseEvent.MOUSE_DOWN, touchBeginHandler, MouseEvent.MOUSE_UP, touchEndHandler, MouseEvent.MOUSE_MOVE, touchMoveHandler,
           KeyboardEvent.KEY_DOWN, keyboardDownHandler, KeyboardEvent.KEY_UP, keyboardUpHandler];
      return pointer.concat([Event.ENTER_FRAME, touchFrameHandler]);
    }

    public function start():void {
      if (isRunning) return;
      isRunning = true;
      var events:Array = subscriptions();
      for (var i:int = 0; i < events.length; i += 2) stage.addEventListener(events[i], events[i + 1]);
      mouseChildren = false;
      mouseEnabled = false;
    }

    public function stop():void {
      if (!isRunning) return;
      isRunning = false;
      var events:Array = subscriptions();
      for (var i:int = 0; i < events.length; i += 2) stage.removeEventListener(events[i], events[i + 1]);
    }

    public function deleteListeners():void {
      touchBeginHandlers = [];
      touchMoveHandlers = [];
      touchEndHandlers = [];
      touchTargets = [];
      touchClickHandlers = [];
      keyDownHandlers = [];
      keyUpHandlers = [];
    }

    public function updateMouse(event:Object):void {
      mMouseX = (event.stageX - dx) * factorInv;
      mMouseY = (event.stageY - dy) * factorInv;
      stageX = event.stageX - dx;
      stageY = event.stageY - dy;
    }

    // Calls the handler, or queues it for the next frame in the application's deferred mode.
    private function dispatch(handler:Function):void {
      if (AppBase.instance.IS_CTRL_DEFFERED != 0) toProcess.push(handler);
      else handler();
    }

    private function dispatchAll(handlers:Array):void {
      for each (var handler:Function in handlers.concat()) {
        if (handler != null) dispatch(handler);
      }
    }

    // A failing handler ends the event's processing with one console line.
    private static function report(error:Error):void {
      Console.instance.write("E 1:" + error.getStackTrace());
    }

    public function touchBeginHandler(event:Event):void {
      try {
        if (cursorNumber >= MAX_CURSOR_NUMBER) return;
        cursorNumber += 1;
        activePoint = event is TouchEvent ? int(TouchEvent(event).touchPointID) : 0;
        mDown = true;
        updateMouse(event);
        dispatchAll(touchBeginHandlers);
        var targets:Array = touchTargets.concat();
        for (var j:int = 0; j < targets.length; ++j) {
          if (targets[j] == event.target) dispatch(touchClickHandlers[j]);
        }
      } catch (error:Error) {
        report(error);
      }
    }

    public function touchMoveHandler(event:Event):void {
      updateMouse(event);
      dispatchAll(touchMoveHandlers);
    }

    // The first end of any finger while a touch is accepted ends it.
    public function touchEndHandler(event:Event):void {
      try {
        if (cursorNumber == MAX_CURSOR_NUMBER) {
          cursorNumber -= 1;
          activePoint = 0;
          dispatchAll(touchEndHandlers);
        }
      } catch (error:Error) {
        report(error);
      }
      mDown = false;
    }

    // Runs the queued handlers in order, those queued meanwhile too. Each leaves the queue before it
    // runs, so a failing handler is reported once and the rest run on the next frame.
    public function touchFrameHandler(event:Event):void {
      try {
        while (toProcess.length > 0) toProcess.shift()();
      } catch (error:Error) {
        report(error);
      }
    }

    public function keyboardDownHandler(event:KeyboardEvent):void {
      for each (var handler:Function in keyDownHandlers.concat()) {
        if (handler != null) handler(event.keyCode);
      }
    }

    public function keyboardUpHandler(event:KeyboardEvent):void {
      for each (var handler:Function in keyUpHandlers.concat()) {
        if (handler != null) handler(event.keyCode);
      }
    }

    // Removes every entry equal to the value, and its partner in a paired list.
    private static function removeAll(list:Array, value:*, partner:Array = null):void {
      for (var i:int = list.length - 1; i >= 0; --i) {
        if (list[i] != value) continue;
        list.splice(i, 1);
        if (partner != null) partner.splice(i, 1);
      }
    }

    public function aClick(target:Sprite, handler:Function, touchOverIconId:int = 1):void {
      target.mouseChildren = false;
      touchTargets.push(target);
      touchClickHandlers.push(handler);
    }

    public function rClick(target:Sprite, handler:Function = null):void { removeAll(touchTargets, target, touchClickHandlers); }
    public function aDown(target:Sprite, handler:Function, touchOverIconId:int = 1):void { aClick(target, handler); }
    public function rDown(target:Sprite, handler:Function = null):void { rClick(target); }
    public function aBegin(handler:Function):void { touchBeginHandlers.push(handler); }
    public function rBegin(handler:Function):void { removeAll(touchBeginHandlers, handler); }
    public function aMove(handler:Function):void { touchMoveHandlers.push(handler); }
    public function rMove(handler:Function):void { removeAll(touchMoveHandlers, handler); }
    public function aEnd(handler:Function):void { touchEndHandlers.push(handler); }
    public function rEnd(handler:Function):void { removeAll(touchEndHandlers, handler); }

    public function aKeyDown(handler:Function):void {
      Console.instance.write("MM aKeyDown");
      keyDownHandlers.push(handler);
    }

    public function rKeyDown(handler:Function):void { removeAll(keyDownHandlers, handler); }
    public function aKeyUp(handler:Function):void { keyUpHandlers.push(handler); }
    public function rKeyUp(handler:Function):void { removeAll(keyUpHandlers, handler); }

    // The cursor images are drawn by the root sprite.
    public function displayCursor(event:Event = null, delay:Boolean = true):void {}
    public function hideCursor(event:Event = null, time:Number = 0.25):void {}
  }
}
