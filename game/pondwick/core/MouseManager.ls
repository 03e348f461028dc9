// The game's pointer input. It listens on the native stage for touches (or, in mouse mode, the mouse
// and keys), keeps the pointer in design units (the 1920x1080 space of the scenes) in class-wide
// fields, accepts one primary touch at a time and calls the handlers game code registers for the
// begin, move and end of a touch, for presses on targets and for a touch over or out of targets, in
// two sets (the second runs after the first). With the application's deferred mode the begin, move,
// end and press handlers are queued and run on the next frame. It also tests the pointer against
// display objects of the native stage.
package pondwick.core {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.geom.Point;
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
    public var touchOverTargets:Array = [];
    public var touchOverHandlers:Array = [];
    public var touchOutTargets:Array = [];
    public var touchOutHandlers:Array = [];
    public var touchBeginHandlers2:Array = [];
    public var touchMoveHandlers2:Array = [];
    public var touchEndHandlers2:Array = [];
    public var touchTargets2:Array = [];
    public var touchClickHandlers2:Array = [];
    public var touchOverTargets2:Array = [];
    public var touchOverHandlers2:Array = [];
    public var touchOutTargets2:Array = [];
    public var touchOutHandlers2:Array = [];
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

    // Empties the first set and the key handlers; the second set stays.
    public function deleteListeners():void {
      touchBeginHandlers = [];
      touchMoveHandlers = [];
      touchEndHandlers = [];
      touchTargets = [];
      touchClickHandlers = [];
      touchOverTargets = [];
      touchOverHandlers = [];
      touchOutTargets = [];
      touchOutHandlers = [];
      keyDownHandlers = [];
      keyUpHandlers = [];
    }

    // A full-screen window on a desktop's second or later screen sits below that screen's menu bar.
    public function updateMouse(event:Object):void {
      mMouseX = (event.stageX - dx) * factorInv;
      mMouseY = (event.stageY - dy) * factorInv;
      if (AppBase.instance.os == "mac" && isFullscreen && ScreenManager.windowAtScreen > 1) mMouseY += 23;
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
    private static function report(error:Error, prefix:String = "E 1:"):void {
      Console.instance.write(prefix + error.getStackTrace());
    }

    public function touchBeginHandler(event:Event):void {
      try {
        if (cursorNumber >= MAX_CURSOR_NUMBER) return;
        cursorNumber += 1;
        activePoint = event is TouchEvent ? int(TouchEvent(event).touchPointID) : 0;
        mDown = true;
        updateMouse(event);
        dispatchAll(touchBeginHandlers);
        dispatchPresses(touchTargets, touchClickHandlers, event.target);
        dispatchAll(touchBeginHandlers2);
        dispatchPresses(touchTargets2, touchClickHandlers2, event.target);
      } catch (error:Error) {
        report(error);
      }
    }

    // The handlers of the targets the touch went down on.
    private function dispatchPresses(targets:Array, handlers:Array, target:Object):void {
      var pressed:Array = targets.concat();
      for (var j:int = 0; j < pressed.length; ++j) {
        if (pressed[j] == target) dispatch(handlers[j]);
      }
    }

    public function touchMoveHandler(event:Event):void {
      updateMouse(event);
      dispatchAll(touchMoveHandlers);
      dispatchAll(touchMoveHandlers2);
    }

    // The first end of any finger while a touch is accepted ends it.
    public function touchEndHandler(event:Event):void {
      try {
        if (cursorNumber == MAX_CURSOR_NUMBER) {
          cursorNumber -= 1;
          activePoint = 0;
          dispatchAll(touchEndHandlers);
          dispatchAll(touchOutHandlers);
          dispatchAll(touchEndHandlers2);
          dispatchAll(touchOutHandlers2);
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

    // The primary touch over or out of registered targets: their handlers at once, never deferred.
    public function touchOverHandler(event:Event):void {
      try {
        crossing(event, touchOverTargets, touchOverHandlers, touchOverTargets2, touchOverHandlers2);
      } catch (error:Error) {
        report(error);
      }
    }

    public function touchOutHandler(event:Event):void {
      try {
        crossing(event, touchOutTargets, touchOutHandlers, touchOutTargets2, touchOutHandlers2);
      } catch (error:Error) {
        report(error, "E 2:");
      }
    }

    private function crossing(event:Event, targets:Array, handlers:Array, targets2:Array, handlers2:Array):void {
      if (event is TouchEvent && int(TouchEvent(event).touchPointID) != activePoint) return;
      for each (var set:Array in [[targets, handlers], [targets2, handlers2]]) {
        var crossed:Array = set[0].concat();
        for (var j:int = 0; j < crossed.length; ++j) {
          if (crossed[j] == event.target) set[1][j]();
        }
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

    // Appends a target and its handler to a paired list; the target's children no longer take the touch.
    private static function addTarget(targets:Array, handlers:Array, target:Sprite, handler:Function):void {
      target.mouseChildren = false;
      targets.push(target);
      handlers.push(handler);
    }

    public function aClick(target:Sprite, handler:Function, touchOverIconId:int = 1):void {
      addTarget(touchTargets, touchClickHandlers, target, handler);
    }

    public function rClick(target:Sprite, handler:Function = null):void { removeAll(touchTargets, target, touchClickHandlers); }
    public function aDown(target:Sprite, handler:Function, touchOverIconId:int = 1):void { aClick(target, handler); }
    public function rDown(target:Sprite, handler:Function = null):void { rClick(target); }
    public function aOver(target:Sprite, handler:Function):void { addTarget(touchOverTargets, touchOverHandlers, target, handler); }
    public function rOver(target:Sprite, handler:Function = null):void { removeAll(touchOverTargets, target, touchOverHandlers); }
    public function aOut(target:Sprite, handler:Function):void { addTarget(touchOutTargets, touchOutHandlers, target, handler); }
    public function rOut(target:Sprite, handler:Function = null):void { removeAll(touchOutTargets, target, touchOutHandlers); }
    public function aBegin(handler:Function):void { touchBeginHandlers.push(handler); }
    public function rBegin(handler:Function):void { removeAll(touchBeginHandlers, handler); }
    public function aMove(handler:Function):void { touchMoveHandlers.push(handler); }
    public function rMove(handler:Function):void { removeAll(touchMoveHandlers, handler); }
    public function aEnd(handler:Function):void { touchEndHandlers.push(handler); }
    public function rEnd(handler:Function):void { removeAll(touchEndHandlers, handler); }

    // Releases are the end handlers' business: these register nothing and say so.
    public function aUp(target:Sprite, handler:Function = null):void { Console.instance.write("MM aUP BLANK!!!!"); }
    public function rUp(target:Sprite, handler:Function = null):void { Console.instance.write("MM rUP BLANK!!!!"); }

    // The second set, run after the first.
    public function aClick2(target:Sprite, handler:Function, touchOverIconId:int = 1):void {
      addTarget(touchTargets2, touchClickHandlers2, target, handler);
    }

    public function rClick2(target:Sprite, handler:Function = null):void { removeAll(touchTargets2, target, touchClickHandlers2); }
    public function aDown2(target:Sprite, handler:Function, touchOverIconId:int = 1):void { aClick2(target, handler); }
    public function rDown2(target:Sprite, handler:Function = null):void { rClick2(target); }
    public function aOver2(target:Sprite, handler:Function):void { addTarget(touchOverTargets2, touchOverHandlers2, target, handler); }
    public function rOver2(target:Sprite, handler:Function = null):void { removeAll(touchOverTargets2, target, touchOverHandlers2); }
    public function aOut2(target:Sprite, handler:Function):void { addTarget(touchOutTargets2, touchOutHandlers2, target, handler); }
    public function rOut2(target:Sprite, handler:Function = null):void { removeAll(touchOutTargets2, target, touchOutHandlers2); }
    public function aUp2(target:Sprite, handler:Function = null):void { aUp(target, handler); }
    public function rUp2(target:Sprite, handler:Function = null):void { rUp(target, handler); }
    public function aBegin2(handler:Function):void { touchBeginHandlers2.push(handler); }
    public function rBegin2(handler:Function):void { removeAll(touchBeginHandlers2, handler); }
    public function aMove2(handler:Function):void { touchMoveHandlers2.push(handler); }
    public function rMove2(handler:Function):void { removeAll(touchMoveHandlers2, handler); }
    public function aEnd2(handler:Function):void { touchEndHandlers2.push(handler); }
    public function rEnd2(handler:Function):void { removeAll(touchEndHandlers2, handler); }

    public function aKeyDown(handler:Function):void {
      Console.instance.write("MM aKeyDown");
      keyDownHandlers.push(handler);
    }

    public function rKeyDown(handler:Function):void { removeAll(keyDownHandlers, handler); }
    public function aKeyUp(handler:Function):void { keyUpHandlers.push(handler); }
    public function rKeyUp(handler:Function):void { removeAll(keyUpHandlers, handler); }

    // Whether the pointer may be tested: asked for, or the tests enabled, or the pointer down.
    private static function open(force:Boolean):Boolean { return force || enabled || mDown; }

    // The pointer (moved by an offset in design units) against the target's shape, in stage pixels.
    public static function hitMouse(target:DisplayObject, offsetX:int = 0, offsetY:int = 0, force:Boolean = false):Boolean {
      if (!open(force)) return false;
      return target.hitTestPoint((offsetX + mMouseX) * factor60 + dx, (offsetY + mMouseY) * factor60 + dy, true);
    }

    // The pointer, unscaled, against the target's bounds.
    public static function hitMouseObject(target:DisplayObject, offsetX:int = 0, offsetY:int = 0, force:Boolean = false):Boolean {
      if (!open(force)) return false;
      return target.hitTestPoint(offsetX + mMouseX + dx, offsetY + mMouseY + dy, false);
    }

    // A point in design units against the target; a missing target is never hit.
    public static function hitTestPoint2(target:DisplayObject, x:int = 0, y:int = 0, testPoint:Boolean = true,
                                         force:Boolean = true):Boolean {
      if ((!force && !enabled) || target == null) return false;
      return target.hitTestPoint(dx + x * factor60, dy + y * factor60, testPoint);
    }

    public static function hitLineMouseObject(target:DisplayObject, offsetX:int = 0, offsetY:int = 0, force:Boolean = false):Boolean {
      return false;
    }

    // The pointer's distance from the target's position (moved by the offset); 10000 when it may not
    // be tested.
    public static function getDistanceFromTarget(target:DisplayObject, offsetX:int = 0, offsetY:int = 0,
                                                 force:Boolean = false):Number {
      if (!open(force)) return 10000;
      var ax:Number = offsetX + target.x - mMouseX;
      var ay:Number = offsetY + target.y - mMouseY;
      return Math.sqrt(ax * ax + ay * ay);
    }

    // The direction from the target's position (moved by the offset) to the pointer, in degrees.
    public static function getRotationFromTarget(target:DisplayObject, offsetX:int = 0, offsetY:int = 0):Number {
      return Math.atan2(mMouseY - target.y - offsetY, mMouseX - target.x - offsetX) * 57.2958;
    }

    public static function getMouseObjects(target:DisplayObjectContainer):Array {
      return target.getObjectsUnderPoint(new Point(mMouseX, mMouseY));
    }

    public static function hitMousePointOffset(target:DisplayObject):Point {
      return new Point(target.mouseX, target.mouseY);
    }

    // The cursor images are drawn by the root sprite.
    public function displayCursor(event:Event = null, delay:Boolean = true):void {}
    public function hideCursor(event:Event = null, time:Number = 0.25):void {}
  }
}
