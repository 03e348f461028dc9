// Turns queued pointer records into touches and touch events, once a frame. Records are queued as
// they come (newest at the front) and taken from the back; each processing cycle updates every
// touch id at most once, hit-tests new and hovering touches against the root, and dispatches one
// event along the chains of the updated touches. Contacts keep the object they began on. A second
// "began" close in time and place to an earlier one counts as the next tap of a series. All
// contacts end, cancelled, when the application is deactivated. With Control held (and
// simulateMultitouch on) the mouse drives a second finger, id 1, mirrored through the stage
// centre, or moving in parallel while Shift is held too.
//
// Records are not checked: ids, phases and coordinates are used as they come.
package skylark.events {
  import lumio.display3D.Context3D;
  import lumio.geom.Point;
  import lumio.utils.getDefinitionByName;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Stage;

  public class TouchProcessor {
    private static const KEY_CONTROL:uint = 17;
    private static const KEY_COMMAND:uint = 15;
    private static const KEY_SHIFT:uint = 16;
    // The id of the mouse and of the simulated second finger.
    private static const MOUSE_ID:int = 0;
    private static const MOCK_ID:int = 1;

    // Scratch space of a cycle, shared by all processors.
    private static var sUpdatedTouches:Vector.<Touch> = new Vector.<Touch>();
    private static var sHoveringTouchData:Vector.<Object> = new Vector.<Object>();
    private static var sHelperPoint:Point = new Point();

    private var _stage:Stage;
    private var _root:DisplayObject;
    private var _elapsedTime:Number;
    // Clones of the touches that began lately, earliest first.
    private var _lastTaps:Vector.<Touch>;
    private var _shiftDown:Boolean;
    private var _ctrlDown:Boolean;
    private var _multitapTime:Number;
    private var _multitapDistance:Number;
    private var _touchMarker:TouchMarker;
    private var _simulateMultitouch:Boolean;
    // The instance whose next context the markers wait for.
    private var _waitingForContext:Skylark;

    // Records [id, phase, x, y, pressure, width, height], newest first; the last three may be left out.
    protected var _queue:Vector.<Array>;
    // The live touches, in the order they were made.
    protected var _currentTouches:Vector.<Touch>;

    public function TouchProcessor(stage:Stage) {
      _root = _stage = stage;
      _elapsedTime = 0.0;
      _multitapTime = 0.3;
      _multitapDistance = 25;
      _lastTaps = new Vector.<Touch>();
      _queue = new Vector.<Array>();
      _currentTouches = new Vector.<Touch>();
      _stage.addEventListener(KeyboardEvent.KEY_DOWN, onKey);
      _stage.addEventListener(KeyboardEvent.KEY_UP, onKey);
      monitorInterruptions(true);
    }

    public function dispose():void {
      monitorInterruptions(false);
      _stage.removeEventListener(KeyboardEvent.KEY_DOWN, onKey);
      _stage.removeEventListener(KeyboardEvent.KEY_UP, onKey);
      if (_touchMarker) _touchMarker.dispose();
      if (_waitingForContext) _waitingForContext.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
    }

    // Phases fall back to "stationary" only in frames with queued input: a quiet frame dispatches
    // nothing and changes nothing.
    public function advanceTime(passedTime:Number):void {
      var i:int;
      var touch:Touch;

      _elapsedTime += passedTime;
      sUpdatedTouches.length = 0;
      if (_simulateMultitouch) prepareMarkers();

      // Tap records older than the multitap time go; one exactly that old stays.
      for (i = _lastTaps.length - 1; i >= 0; --i) {
        if (_elapsedTime - _lastTaps[i].timestamp > _multitapTime) _lastTaps.removeAt(i);
      }

      while (_queue.length > 0) {
        for each (touch in _currentTouches) {
          if (touch.phase == TouchPhase.BEGAN || touch.phase == TouchPhase.MOVED) touch.phase = TouchPhase.STATIONARY;
        }

        // The earliest records first, each id once a cycle: a second record of an id waits.
        while (_queue.length > 0 && !containsTouchWithID(sUpdatedTouches, _queue[_queue.length - 1][0])) {
          var record:Array = _queue.pop();
          touch = createOrUpdateTouch(record[0], record[1], record[2], record[3],
                                      record.length > 4 ? record[4] : 1.0,
                                      record.length > 5 ? record[5] : 1.0,
                                      record.length > 6 ? record[6] : 1.0);
          sUpdatedTouches[sUpdatedTouches.length] = touch;
        }

        processTouches(sUpdatedTouches, _shiftDown, _ctrlDown);

        for (i = _currentTouches.length - 1; i >= 0; --i) {
          if (_currentTouches[i].phase == TouchPhase.ENDED) _currentTouches.removeAt(i);
        }
        sUpdatedTouches.length = 0;
      }
    }

    // One cycle: hover records of the touches' old targets, hit tests of the new and hovering
    // touches, the event to the chains a hover left, then to the updated touches' chains.
    protected function processTouches(touches:Vector.<Touch>, shiftDown:Boolean, ctrlDown:Boolean):void {
      var touch:Touch;
      sHoveringTouchData.length = 0;

      var touchEvent:TouchEvent = new TouchEvent(TouchEvent.TOUCH, _currentTouches, shiftDown, ctrlDown);

      for each (touch in touches) {
        if (touch.phase == TouchPhase.HOVER && touch.target) {
          sHoveringTouchData[sHoveringTouchData.length] = {
            touch: touch, target: touch.target, bubbleChain: touch.bubbleChain
          };
        }
        // The other phases keep the target they began on.
        if (touch.phase == TouchPhase.HOVER || touch.phase == TouchPhase.BEGAN) {
          sHelperPoint.setTo(touch.globalX, touch.globalY);
          touch.target = _root.hitTest(sHelperPoint);
        }
      }

      // The object a hover left learns of it through its old chain.
      for each (var hoverData:Object in sHoveringTouchData) {
        if (hoverData.touch.target != hoverData.target) touchEvent.dispatch(hoverData.bubbleChain);
      }

      for each (touch in touches) touch.dispatchEvent(touchEvent);
    }

    // Ends every contact (hovering touches keep their phase), dispatches them and forgets all
    // touches and queued records; the tap series stay.
    public function cancelTouches():void {
      if (_currentTouches.length > 0) {
        for each (var touch:Touch in _currentTouches) {
          if (touch.phase == TouchPhase.BEGAN || touch.phase == TouchPhase.MOVED ||
              touch.phase == TouchPhase.STATIONARY) {
            touch.phase = TouchPhase.ENDED;
            touch.cancelled = true;
          }
        }
        processTouches(_currentTouches, _shiftDown, _ctrlDown);
      }
      _currentTouches.length = 0;
      _queue.length = 0;
    }

    // While Control is held the mouse's records bring the second finger's with them.
    public function enqueue(touchID:int, phase:String, globalX:Number, globalY:Number,
                            pressure:Number = 1.0, width:Number = 1.0, height:Number = 1.0):void {
      _queue.unshift([touchID, phase, globalX, globalY, pressure, width, height]);
      if (_ctrlDown && _touchMarker && touchID == MOUSE_ID) {
        _touchMarker.moveMarker(globalX, globalY, _shiftDown);
        _queue.unshift([MOCK_ID, phase, _touchMarker.mockX, _touchMarker.mockY]);
      }
    }

    // A hover one unit past the edge nearest to the hovering mouse (ties: left, right, top, bottom).
    public function enqueueMouseLeftStage():void {
      var mouse:Touch = getCurrentTouch(MOUSE_ID);
      if (mouse == null || mouse.phase != TouchPhase.HOVER) return;

      var offset:int = 1;
      var exitX:Number = mouse.globalX;
      var exitY:Number = mouse.globalY;
      var distLeft:Number = mouse.globalX;
      var distRight:Number = _stage.stageWidth - distLeft;
      var distTop:Number = mouse.globalY;
      var distBottom:Number = _stage.stageHeight - distTop;
      var minDist:Number = Math.min(distLeft, distRight, distTop, distBottom);

      if (minDist == distLeft) exitX = -offset;
      else if (minDist == distRight) exitX = _stage.stageWidth + offset;
      else if (minDist == distTop) exitY = -offset;
      else exitY = _stage.stageHeight + offset;

      enqueue(MOUSE_ID, TouchPhase.HOVER, exitX, exitY);
    }

    private function createOrUpdateTouch(touchID:int, phase:String, globalX:Number, globalY:Number,
                                         pressure:Number = 1.0, width:Number = 1.0, height:Number = 1.0):Touch {
      var touch:Touch = getCurrentTouch(touchID);
      if (touch == null) {
        touch = new Touch(touchID);
        addCurrentTouch(touch);
      }
      touch.globalX = globalX;
      touch.globalY = globalY;
      touch.phase = phase;
      touch.timestamp = _elapsedTime;
      touch.pressure = pressure;
      touch.width = width;
      touch.height = height;
      if (phase == TouchPhase.BEGAN) updateTapCount(touch);
      return touch;
    }

    // The first earlier tap within the multitap distance continues its series.
    private function updateTapCount(touch:Touch):void {
      var nearbyTap:Touch = null;
      var minSqDist:Number = _multitapDistance * _multitapDistance;
      for each (var tap:Touch in _lastTaps) {
        var dx:Number = touch.globalX - tap.globalX;
        var dy:Number = touch.globalY - tap.globalY;
        if (dx * dx + dy * dy <= minSqDist) {
          nearbyTap = tap;
          break;
        }
      }
      if (nearbyTap) {
        touch.tapCount = nearbyTap.tapCount + 1;
        _lastTaps.removeAt(_lastTaps.indexOf(nearbyTap));
      } else {
        touch.tapCount = 1;
      }
      _lastTaps[_lastTaps.length] = touch.clone();
    }

    private function addCurrentTouch(touch:Touch):void {
      for (var i:int = _currentTouches.length - 1; i >= 0; --i) {
        if (_currentTouches[i].id == touch.id) _currentTouches.removeAt(i);
      }
      _currentTouches[_currentTouches.length] = touch;
    }

    private function getCurrentTouch(touchID:int):Touch {
      for each (var touch:Touch in _currentTouches) {
        if (touch.id == touchID) return touch;
      }
      return null;
    }

    private function containsTouchWithID(touches:Vector.<Touch>, touchID:int):Boolean {
      for each (var touch:Touch in touches) {
        if (touch.id == touchID) return true;
      }
      return false;
    }

    // Control (or Command) shows the markers and starts the second finger (at once when the mouse
    // button is down); releasing it ends the finger. Shift moves both fingers together.
    private function onKey(event:KeyboardEvent):void {
      if (event.keyCode == KEY_CONTROL || event.keyCode == KEY_COMMAND) {
        var wasCtrlDown:Boolean = _ctrlDown;
        _ctrlDown = event.type == KeyboardEvent.KEY_DOWN;
        if (_touchMarker && wasCtrlDown != _ctrlDown) {
          _touchMarker.visible = _ctrlDown;
          _touchMarker.moveCenter(_stage.stageWidth / 2, _stage.stageHeight / 2);

          var mouseTouch:Touch = getCurrentTouch(MOUSE_ID);
          var mockedTouch:Touch = getCurrentTouch(MOCK_ID);
          if (mouseTouch) _touchMarker.moveMarker(mouseTouch.globalX, mouseTouch.globalY);

          if (wasCtrlDown && mockedTouch && mockedTouch.phase != TouchPhase.ENDED) {
            _queue.unshift([MOCK_ID, TouchPhase.ENDED, mockedTouch.globalX, mockedTouch.globalY]);
          } else if (_ctrlDown && mouseTouch) {
            var phase:String = mouseTouch.phase == TouchPhase.HOVER || mouseTouch.phase == TouchPhase.ENDED ?
                               TouchPhase.HOVER : TouchPhase.BEGAN;
            _queue.unshift([MOCK_ID, phase, _touchMarker.mockX, _touchMarker.mockY]);
          }
        }
      } else if (event.keyCode == KEY_SHIFT) {
        _shiftDown = event.type == KeyboardEvent.KEY_DOWN;
      }
    }

    // The markers' texture needs a context: they are made at once when the running instance has a
    // valid one, else when its next context arrives; with no instance yet, the next frame asks again.
    private function prepareMarkers():void {
      var core:Skylark = Skylark.current;
      if (_touchMarker || _waitingForContext || core == null) return;
      var context:Context3D = core.context;
      if (context && context.driverInfo != "Disposed") {
        createMarkers();
      } else {
        _waitingForContext = core;
        core.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      }
    }

    private function onContextCreated():void {
      _waitingForContext.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      _waitingForContext = null;
      if (_simulateMultitouch && _touchMarker == null) createMarkers();
    }

    // Hidden, on top of the stage.
    private function createMarkers():void {
      _touchMarker = new TouchMarker();
      _touchMarker.visible = false;
      _stage.addChild(_touchMarker);
    }

    // Without the application runtime there is nothing to watch.
    private function monitorInterruptions(enable:Boolean):void {
      try {
        var nativeAppClass:Object = getDefinitionByName("lumio.desktop::NativeApplication");
        var nativeApp:Object = nativeAppClass["nativeApplication"];
        if (enable) nativeApp.addEventListener("deactivate", onInterruption, false, 0, true);
        else nativeApp.removeEventListener("deactivate", onInterruption);
      } catch (e:Error) {
      }
    }

    private function onInterruption(event:Object):void {
      cancelTouches();
    }

    public function get simulateMultitouch():Boolean { return _simulateMultitouch; }
    public function set simulateMultitouch(value:Boolean):void {
      if (value == _simulateMultitouch) return;
      _simulateMultitouch = value;
      if (value) {
        prepareMarkers();
      } else if (!value && _touchMarker) {
        _touchMarker.removeFromParent(true);
        _touchMarker = null;
      }
    }

    public function get multitapTime():Number { return _multitapTime; }
    public function set multitapTime(value:Number):void { _multitapTime = value; }
    public function get multitapDistance():Number { return _multitapDistance; }
    public function set multitapDistance(value:Number):void { _multitapDistance = value; }
    public function get root():DisplayObject { return _root; }
    public function set root(value:DisplayObject):void { _root = value; }
    public function get stage():Stage { return _stage; }
    public function get numCurrentTouches():int { return _currentTouches.length; }
  }
}
