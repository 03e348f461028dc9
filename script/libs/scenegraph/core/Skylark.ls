// The object an application makes to run the framework: it binds a native stage and one of its
// Stage3Ds to the framework's own stage, touch processor, juggler and painter, asks for a context,
// creates the application's root once the context is ready, and turns every native frame and input
// event into framework frames and events. A fatal error shows its message over the picture on a native
// overlay that follows the view port.
//
// Several instances may exist; the one that ran makeCurrent last is current, and the framework's
// classes reach its context, painter, juggler, content scale factor and frame number through the
// static accessors. Instances on one Stage3D share its painter and so its context.
//
// withPainter makes an instance over a framework stage and painter the caller made and drives itself:
// no native stage, no context request and no frame loop; it only registers, relays every context of
// the painter's Stage3D as "context3DCreate" and leaves the painter to its owner when disposed.
package skylark.core {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.errors.IllegalOperationError;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.system.Capabilities;
  import lumio.text.TextField;
  import lumio.text.TextFormat;
  import lumio.ui.Mouse;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;
  import lumio.utils.Dictionary;
  import lumio.utils.getTimer;
  import lumio.utils.setTimeout;

  import skylark.animation.Juggler;
  import skylark.display.DisplayObject;
  import skylark.display.Stage;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.events.ResizeEvent;
  import skylark.events.TouchPhase;
  import skylark.events.TouchProcessor;
  import skylark.rendering.Painter;
  import skylark.utils.Align;
  import skylark.utils.SystemUtil;

  public class Skylark extends EventDispatcher {
    public static const VERSION:String = "2.0.1";

    private static var sCurrent:Skylark;
    // Made at the first use: a class's own initialiser cannot make a vector of the class yet.
    private static var sAll:Vector.<Skylark>;
    // Stage3D to the painter made for it; weak keys.
    private static var sPainters:Dictionary = new Dictionary(true);
    // What withPainter hands to the constructor it calls.
    private static var sGivenStage:Stage;
    private static var sGivenPainter:Painter;

    private var _stage:Stage;
    private var _rootClass:Class;
    private var _root:DisplayObject;
    private var _juggler:Juggler;
    private var _painter:Painter;
    private var _touchProcessor:TouchProcessor;
    private var _antiAliasing:int;
    private var _frameTimestamp:Number;
    private var _frameID:uint;
    private var _leftMouseDown:Boolean;
    private var _started:Boolean;
    private var _rendering:Boolean;
    private var _supportHighResolutions:Boolean;
    private var _skipUnchangedFrames:Boolean;
    private var _showStats:Boolean;
    private var _statsDisplay:StatsDisplay;
    private var _viewPort:Rectangle;
    private var _previousViewPort:Rectangle;
    private var _clippedViewPort:Rectangle;
    private var _nativeStage:lumio.display.Stage;
    private var _nativeStageEmpty:Boolean;
    private var _nativeOverlay:Sprite;

    public function Skylark(rootClass:Class, stage:lumio.display.Stage, viewPort:Rectangle = null,
                            stage3D:Stage3D = null, renderMode:String = "auto", profile:Object = "auto") {
      if (sGivenPainter) {
        _stage = sGivenStage;
        _painter = sGivenPainter;
        register();
        _painter.stage3D.addEventListener(Event.CONTEXT3D_CREATE, onGivenPainterContext, false, 10, true);
        return;
      }
      if (stage == null) throw new ArgumentError("Stage must not be null");
      if (viewPort == null) viewPort = new Rectangle(0, 0, stage.stageWidth, stage.stageHeight);
      if (stage3D == null) stage3D = stage.stage3Ds[0];

      SystemUtil.initialize();
      register();

      _rootClass = rootClass;
      _viewPort = viewPort;
      _previousViewPort = new Rectangle();
      _stage = new Stage(int(viewPort.width), int(viewPort.height), stage.color);
      _nativeOverlay = new Sprite();
      _nativeStage = stage;
      _nativeStage.addChild(_nativeOverlay);
      _touchProcessor = new TouchProcessor(_stage);
      _juggler = new Juggler();
      _frameTimestamp = getTimer() / 1000.0;
      _painter = createPainter(stage3D);

      stage.scaleMode = "noScale";
      stage.align = "TL";
      for each (var touchEventType:String in touchEventTypes) {
        stage.addEventListener(touchEventType, onTouch, false, 0, true);
      }
      stage.addEventListener(Event.ENTER_FRAME, onEnterFrame, false, 0, true);
      stage.addEventListener(KeyboardEvent.KEY_DOWN, onKey, false, 0, true);
      stage.addEventListener(KeyboardEvent.KEY_UP, onKey, false, 0, true);
      stage.addEventListener(Event.RESIZE, onResize, false, 0, true);
      stage.addEventListener(lumio.events.Event.MOUSE_LEAVE, onMouseLeave, false, 0, true);

      stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false, 10, true);
      stage3D.addEventListener(ErrorEvent.ERROR, onStage3DError, false, 10, true);

      // A context someone else made is initialised after the constructor returns, as a new one is.
      if (_painter.shareContext) {
        setTimeout(initialize, 1);
      } else {
        if (!SystemUtil.supportsDepthAndStencil) {
          trace("[Skylark] Mask support requires 'depthAndStencil' to be enabled in the application descriptor.");
        }
        _painter.requestContext3D(renderMode, profile);
      }
    }

    // An instance over a stage and painter the caller made; it has no native side.
    public static function withPainter(stage:Stage, painter:Painter):Skylark {
      sGivenStage = stage;
      sGivenPainter = painter;
      try {
        return new Skylark(null, null);
      } finally {
        sGivenStage = null;
        sGivenPainter = null;
      }
    }

    private function register():void {
      if (sAll == null) sAll = new Vector.<Skylark>();
      sAll[sAll.length] = this;
      makeCurrent();
    }

    private static function createPainter(stage3D:Stage3D):Painter {
      if (stage3D in sPainters) return sPainters[stage3D] as Painter;
      var painter:Painter = new Painter(stage3D);
      sPainters[stage3D] = painter;
      return painter;
    }

    // The painter's own listener ran first (same priority, added earlier): it holds the context.
    private function onContextCreated(event:lumio.events.Event):void {
      stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextRestored, false, 10, true);
      trace("[Skylark] Context ready. Display Driver:", context.driverInfo);
      initialize();
    }

    private function onGivenPainterContext(event:lumio.events.Event):void {
      stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onGivenPainterContext);
      stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextRestored, false, 10, true);
      dispatchEventWith(Event.CONTEXT3D_CREATE, false, context);
    }

    // The view port is applied before "context3DCreate", the root made after it; the time spent
    // getting the context is not counted by the first frame.
    private function initialize():void {
      makeCurrent();
      updateViewPort(true);
      dispatchEventWith(Event.CONTEXT3D_CREATE, false, context);
      initializeRoot();
      _frameTimestamp = getTimer() / 1000.0;
    }

    private function initializeRoot():void {
      if (_root != null || _rootClass == null) return;
      _root = new _rootClass() as DisplayObject;
      if (_root == null) throw new Error("Invalid root class: " + _rootClass);
      _stage.addChildAt(_root, 0);
      dispatchEventWith(skylark.events.Event.ROOT_CREATED, false, _root);
    }

    // GPU resources refill themselves from their own "context3DCreate" listeners.
    private function onContextRestored(event:lumio.events.Event):void {
      trace("[Skylark] Context restored.");
      if (_nativeStage) updateViewPort(true);
      dispatchEventWith(Event.CONTEXT3D_CREATE, false, context);
    }

    private function onStage3DError(event:ErrorEvent):void {
      if (event.errorID == 3702) {
        var mode:String = Capabilities.playerType == "Desktop" ? "renderMode" : "wmode";
        stopWithFatalError("Context3D not available! Possible reasons: wrong " + mode +
                           " or missing device support.");
      } else {
        stopWithFatalError("Stage3D error: " + event.text);
      }
    }

    public function start():void {
      _started = _rendering = true;
      _frameTimestamp = getTimer() / 1000.0;
      // The first frame after a start is drawn even when nothing changed.
      setTimeout(setRequiresRedraw, 1);
    }

    // A stopped instance keeps drawing its frames unless rendering is suspended too.
    public function stop(suspendRendering:Boolean = false):void {
      _started = false;
      _rendering = !suspendRendering;
    }

    public function makeCurrent():void {
      sCurrent = this;
    }

    public function setRequiresRedraw():void {
      _stage.setRequiresRedraw();
    }

    // The painter (and its context, unless shared) goes with the last instance on its Stage3D.
    public function dispose():void {
      stop(true);
      if (_nativeStage) {
        _nativeStage.removeEventListener(Event.ENTER_FRAME, onEnterFrame, false);
        _nativeStage.removeEventListener(KeyboardEvent.KEY_DOWN, onKey, false);
        _nativeStage.removeEventListener(KeyboardEvent.KEY_UP, onKey, false);
        _nativeStage.removeEventListener(Event.RESIZE, onResize, false);
        _nativeStage.removeEventListener(lumio.events.Event.MOUSE_LEAVE, onMouseLeave, false);
        if (_nativeOverlay.parent == _nativeStage) _nativeStage.removeChild(_nativeOverlay);
        for each (var touchEventType:String in touchEventTypes) {
          _nativeStage.removeEventListener(touchEventType, onTouch, false);
        }
      }
      if (stage3D) {
        stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false);
        stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onGivenPainterContext, false);
        stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextRestored, false);
        stage3D.removeEventListener(ErrorEvent.ERROR, onStage3DError, false);
      }
      var index:int = sAll ? sAll.indexOf(this) : -1;
      if (index == -1) return;
      sAll.removeAt(index);
      if (_nativeStage) {
        var ownStage3D:Stage3D = stage3D;
        var sharers:Vector.<Skylark> = sAll.filter(function (instance:Skylark, ...rest):Boolean {
          return instance.stage3D == ownStage3D;
        });
        if (sharers.length == 0) {
          delete sPainters[ownStage3D];
          _painter.dispose();
        }
        if (_touchProcessor) _touchProcessor.dispose();
        if (_stage) _stage.dispose();
      }
      if (sCurrent == this) sCurrent = null;
    }

    // A dark layer over the stage and the message in a dark red box; nothing is drawn any more.
    public function stopWithFatalError(message:String):void {
      var background:Shape = new Shape();
      background.graphics.beginFill(0x0, 0.8);
      background.graphics.drawRect(0, 0, _stage.stageWidth, _stage.stageHeight);
      background.graphics.endFill();
      var textField:TextField = messageField(message, 14, 0x550000);
      textField.y = (_stage.stageHeight - textField.height) * 0.5;
      updateNativeOverlay();
      _nativeOverlay.addChild(background);
      _nativeOverlay.addChild(textField);
      stop(true);
      trace("[Skylark]", message);
      dispatchEventWith(skylark.events.Event.FATAL_ERROR, false, message);
    }

    // A smaller red box in the upper part of the picture; frames stop advancing but are drawn.
    public function showFatalError(message:String):void {
      var textField:TextField = messageField(message, 12, 0xAA0000);
      textField.y = (_stage.stageHeight - textField.height) / 4.5;
      updateNativeOverlay();
      _nativeOverlay.addChild(textField);
      stop(false);
    }

    private function messageField(message:String, size:int, backgroundColor:uint):TextField {
      var textField:TextField = new TextField();
      textField.defaultTextFormat = new TextFormat("Verdana", size, 0xFFFFFF, null, null, null, null, null, "center");
      textField.wordWrap = true;
      textField.width = _stage.stageWidth * 0.75;
      textField.autoSize = "center";
      textField.text = message;
      textField.x = (_stage.stageWidth - textField.width) * 0.5;
      textField.background = true;
      textField.backgroundColor = backgroundColor;
      return textField;
    }

    // Frames ---------------------------------------------------------------------------------------

    // A shared context's owner drives the frames through nextFrame or render itself.
    private function onEnterFrame(event:lumio.events.Event):void {
      if (!_painter.shareContext) {
        if (_started) nextFrame();
        else if (_rendering) render();
      }
      updateNativeOverlay();
    }

    // A stall advances by one second at most; a clock that went back by one native frame.
    public function nextFrame():void {
      var now:Number = getTimer() / 1000.0;
      var passedTime:Number = now - _frameTimestamp;
      _frameTimestamp = now;
      if (passedTime > 1.0) passedTime = 1.0;
      if (passedTime < 0.0) passedTime = 1.0 / _nativeStage.frameRate;
      advanceTime(passedTime);
      render();
    }

    // Queued input first, then the stage's enter-frame listeners, then the animations.
    public function advanceTime(passedTime:Number):void {
      if (!contextValid) return;
      makeCurrent();
      _touchProcessor.advanceTime(passedTime);
      _stage.advanceTime(passedTime);
      _juggler.advanceTime(passedTime);
    }

    // Draws the stage when it changed or when frames may not be skipped; only the part of the stage
    // inside the clipped view port is projected onto the back buffer. The statistics box hears the
    // frame's draw calls, or that the frame was skipped.
    public function render():void {
      if (!contextValid) return;
      makeCurrent();
      updateViewPort();
      var drawn:Boolean = _stage.requiresRedraw || mustAlwaysRender;
      if (drawn) drawFrame();
      if (_statsDisplay) {
        _statsDisplay.drawCount = _painter.drawCount;
        if (!drawn) _statsDisplay.markFrameAsSkipped();
      }
    }

    private function drawFrame():void {
      dispatchEventWith(skylark.events.Event.RENDER);
      var shareContext:Boolean = _painter.shareContext;
      var scaleX:Number = _viewPort.width / _stage.stageWidth;
      var scaleY:Number = _viewPort.height / _stage.stageHeight;
      _painter.nextFrame();
      _painter.pixelSize = 1.0 / contentScaleFactor;
      _painter.state.setProjectionMatrix(_viewPort.x < 0 ? -_viewPort.x / scaleX : 0.0,
                                         _viewPort.y < 0 ? -_viewPort.y / scaleY : 0.0,
                                         _clippedViewPort.width / scaleX, _clippedViewPort.height / scaleY,
                                         _stage.stageWidth, _stage.stageHeight, _stage.cameraPosition);
      if (!shareContext) _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.frameID = ++_frameID;
      if (!shareContext) _painter.present();
    }

    // On a desktop frames may always be skipped (unless the profile is the constrained one); elsewhere
    // only when the native display list was empty in this and the previous check.
    private function get mustAlwaysRender():Boolean {
      if (!_skipUnchangedFrames || _painter.shareContext) return true;
      if (SystemUtil.isDesktop && _painter.profile != "baselineConstrained") return false;
      var empty:Boolean = isNativeDisplayObjectEmpty(_nativeStage);
      var mustRender:Boolean = !empty || !_nativeStageEmpty;
      _nativeStageEmpty = empty;
      return mustRender;
    }

    // The view port is compared by value, so its fields may be changed in place.
    private function updateViewPort(forceUpdate:Boolean = false):void {
      if (!forceUpdate && _previousViewPort.width == _viewPort.width && _previousViewPort.height == _viewPort.height &&
          _previousViewPort.x == _viewPort.x && _previousViewPort.y == _viewPort.y) {
        return;
      }
      _previousViewPort.setTo(_viewPort.x, _viewPort.y, _viewPort.width, _viewPort.height);
      _clippedViewPort = _viewPort.intersection(new Rectangle(0, 0, _nativeStage.stageWidth, _nativeStage.stageHeight));
      if (!_painter.shareContext) {
        var scale:Number = _supportHighResolutions ? _nativeStage.contentsScaleFactor : 1.0;
        _painter.configureBackBuffer(_clippedViewPort, scale, _antiAliasing, true);
      }
    }

    // Native content of the overlay is laid out in framework stage coordinates.
    private function updateNativeOverlay():void {
      _nativeOverlay.x = _viewPort.x;
      _nativeOverlay.y = _viewPort.y;
      _nativeOverlay.scaleX = _viewPort.width / _stage.stageWidth;
      _nativeOverlay.scaleY = _viewPort.height / _stage.stageHeight;
    }

    // Native input ---------------------------------------------------------------------------------

    // Touch events with multitouch on, mouse events with it off or where a cursor exists.
    private function get touchEventTypes():Array {
      var types:Array = [];
      if (multitouchEnabled) types.push("touchBegin", "touchMove", "touchEnd");
      if (!multitouchEnabled || Mouse.supportsCursor) types.push("mouseDown", "mouseMove", "mouseUp");
      return types;
    }

    // Queued in stage coordinates; the touch processor handles the queue in the next frame. Where a
    // cursor exists the mouse stands for the primary touch point.
    private function onTouch(event:lumio.events.Event):void {
      if (!_started) return;
      var globalX:Number;
      var globalY:Number;
      var touchID:int;
      var pressure:Number = 1.0;
      var width:Number = 1.0;
      var height:Number = 1.0;
      var phase:String;
      var mouseEvent:lumio.events.MouseEvent = event as lumio.events.MouseEvent;
      if (mouseEvent) {
        globalX = mouseEvent.stageX;
        globalY = mouseEvent.stageY;
        touchID = 0;
        if (event.type == "mouseDown") _leftMouseDown = true;
        else if (event.type == "mouseUp") _leftMouseDown = false;
      } else {
        var touchEvent:lumio.events.TouchEvent = event as lumio.events.TouchEvent;
        if (Mouse.supportsCursor && touchEvent.isPrimaryTouchPoint) return;
        globalX = touchEvent.stageX;
        globalY = touchEvent.stageY;
        touchID = touchEvent.touchPointID;
        pressure = touchEvent.pressure;
        width = touchEvent.sizeX;
        height = touchEvent.sizeY;
      }
      switch (event.type) {
        case "touchBegin": phase = TouchPhase.BEGAN; break;
        case "touchMove": phase = TouchPhase.MOVED; break;
        case "touchEnd": phase = TouchPhase.ENDED; break;
        case "mouseDown": phase = TouchPhase.BEGAN; break;
        case "mouseUp": phase = TouchPhase.ENDED; break;
        case "mouseMove": phase = _leftMouseDown ? TouchPhase.MOVED : TouchPhase.HOVER; break;
      }
      globalX = _stage.stageWidth * (globalX - _viewPort.x) / _viewPort.width;
      globalY = _stage.stageHeight * (globalY - _viewPort.y) / _viewPort.height;
      _touchProcessor.enqueue(touchID, phase, globalX, globalY, pressure, width, height);
      if (event.type == "mouseUp" && Mouse.supportsCursor) {
        _touchProcessor.enqueue(touchID, TouchPhase.HOVER, globalX, globalY);
      }
    }

    // A listener's preventDefault reaches the native event.
    private function onKey(event:KeyboardEvent):void {
      if (!_started) return;
      var keyEvent:skylark.events.KeyboardEvent = new skylark.events.KeyboardEvent(
          event.type, event.charCode, event.keyCode, event.keyLocation, event.ctrlKey, event.altKey, event.shiftKey);
      makeCurrent();
      _stage.dispatchEvent(keyEvent);
      if (keyEvent.isDefaultPrevented()) event.preventDefault();
    }

    // Held back until the context is usable; the application resizes the view port and stage itself.
    private function onResize(event:lumio.events.Event):void {
      var nativeStage:lumio.display.Stage = event.target as lumio.display.Stage;
      var stageWidth:int = nativeStage.stageWidth;
      var stageHeight:int = nativeStage.stageHeight;
      if (contextValid) {
        dispatchResizeEvent();
      } else {
        addEventListener(Event.CONTEXT3D_CREATE, dispatchResizeEvent);
      }

      function dispatchResizeEvent():void {
        makeCurrent();
        removeEventListener(Event.CONTEXT3D_CREATE, dispatchResizeEvent);
        _stage.dispatchEvent(new ResizeEvent(Event.RESIZE, stageWidth, stageHeight));
      }
    }

    private function onMouseLeave(event:lumio.events.Event):void {
      _touchProcessor.enqueueMouseLeftStage();
    }

    // Accessors ------------------------------------------------------------------------------------

    public function get isStarted():Boolean { return _started; }
    public function get juggler():Juggler { return _juggler; }
    public function get painter():Painter { return _painter; }
    public function get stage():Stage { return _stage; }
    public function get nativeStage():lumio.display.Stage { return _nativeStage; }
    public function get root():DisplayObject { return _root; }
    public function get nativeOverlay():Sprite { return _nativeOverlay; }
    public function get touchProcessor():TouchProcessor { return _touchProcessor; }
    public function get viewPort():Rectangle { return _viewPort; }
    public function get antiAliasing():int { return _antiAliasing; }
    public function get supportHighResolutions():Boolean { return _supportHighResolutions; }
    public function get skipUnchangedFrames():Boolean { return _skipUnchangedFrames; }
    public function get rootClass():Class { return _rootClass; }

    // The frame counter: the frame loop advances it once a drawn frame; withPainter's owner sets it.
    public function get frameID():uint { return _frameID; }
    public function set frameID(value:uint):void { _frameID = value; }

    public function get context():Context3D { return _painter ? _painter.context : null; }
    public function get contextValid():Boolean { return _painter != null && _painter.contextValid; }
    public function get profile():String { return _painter ? _painter.profile : null; }
    public function get stage3D():Stage3D { return _painter ? _painter.stage3D : null; }
    public function get shareContext():Boolean { return _painter.shareContext; }
    public function set shareContext(value:Boolean):void { _painter.shareContext = value; }
    public function get enableErrorChecking():Boolean { return _painter.enableErrorChecking; }
    public function set enableErrorChecking(value:Boolean):void { _painter.enableErrorChecking = value; }
    public function get simulateMultitouch():Boolean { return _touchProcessor.simulateMultitouch; }
    public function set simulateMultitouch(value:Boolean):void { _touchProcessor.simulateMultitouch = value; }

    // Applied at the next view-port check.
    public function set viewPort(value:Rectangle):void { _viewPort = value.clone(); }

    public function set antiAliasing(value:int):void {
      if (_antiAliasing == value) return;
      _antiAliasing = value;
      if (contextValid) updateViewPort(true);
    }

    public function set supportHighResolutions(value:Boolean):void {
      if (_supportHighResolutions == value) return;
      _supportHighResolutions = value;
      if (contextValid) updateViewPort(true);
    }

    public function set skipUnchangedFrames(value:Boolean):void {
      _skipUnchangedFrames = value;
      _nativeStageEmpty = false;
    }

    public function set touchProcessor(value:TouchProcessor):void {
      if (value == _touchProcessor) return;
      if (_touchProcessor) _touchProcessor.dispose();
      _touchProcessor = value;
    }

    // The first root class stays; once the root exists it may not change.
    public function set rootClass(value:Class):void {
      if (_rootClass != null && _root != null) {
        throw new Error("Root class may not change after root has been instantiated");
      }
      if (_rootClass != null) return;
      _rootClass = value;
      if (context != null) initializeRoot();
    }

    // Hiding the statistics box only takes it off the stage; shown again, it returns on top.
    public function get showStats():Boolean { return _showStats; }
    public function set showStats(value:Boolean):void {
      _showStats = value;
      if (value) {
        if (_statsDisplay) _stage.addChild(_statsDisplay);
        else showStatsAt();
      } else if (_statsDisplay) {
        _statsDisplay.removeFromParent(false);
      }
    }

    // The box on top of the stage at an edge or the centre; asked before the context exists, it
    // appears when the root is created, unless it was hidden in the meantime. A refused vertical
    // alignment leaves the box at its new x.
    public function showStatsAt(horizontalAlign:String = "left", verticalAlign:String = "top", scale:Number = 1):void {
      _showStats = true;
      if (context == null) {
        addEventListener(skylark.events.Event.ROOT_CREATED, onRootCreated);
        return;
      }

      function onRootCreated():void {
        if (_showStats) showStatsAt(horizontalAlign, verticalAlign, scale);
        removeEventListener(skylark.events.Event.ROOT_CREATED, onRootCreated);
      }

      var stageWidth:int = _stage.stageWidth;
      var stageHeight:int = _stage.stageHeight;
      if (_statsDisplay == null) {
        _statsDisplay = new StatsDisplay();
        _statsDisplay.touchable = false;
      }
      _stage.addChild(_statsDisplay);
      _statsDisplay.scaleX = _statsDisplay.scaleY = scale;

      if (horizontalAlign == Align.LEFT) _statsDisplay.x = 0;
      else if (horizontalAlign == Align.RIGHT) _statsDisplay.x = stageWidth - _statsDisplay.width;
      else if (horizontalAlign == Align.CENTER) _statsDisplay.x = (stageWidth - _statsDisplay.width) * 0.5;
      else throw new ArgumentError("Invalid horizontal alignment: " + horizontalAlign);

      if (verticalAlign == Align.TOP) _statsDisplay.y = 0;
      else if (verticalAlign == Align.BOTTOM) _statsDisplay.y = stageHeight - _statsDisplay.height;
      else if (verticalAlign == Align.CENTER) _statsDisplay.y = (stageHeight - _statsDisplay.height) * 0.5;
      else throw new ArgumentError("Invalid vertical alignment: " + verticalAlign);
    }

    public function get contentScaleFactor():Number {
      return _viewPort.width * _painter.backBufferScaleFactor / _stage.stageWidth;
    }

    // The current instance ---------------------------------------------------------------------------

    public static function get current():Skylark { return sCurrent; }
    public static function get all():Vector.<Skylark> {
      if (sAll == null) sAll = new Vector.<Skylark>();
      return sAll;
    }
    public static function get context():Context3D { return sCurrent ? sCurrent.context : null; }
    public static function get juggler():Juggler { return sCurrent ? sCurrent.juggler : null; }
    public static function get painter():Painter { return sCurrent ? sCurrent.painter : null; }
    public static function get contentScaleFactor():Number {
      return sCurrent && sCurrent._viewPort ? sCurrent.contentScaleFactor : 1.0;
    }
    public static function get frameID():uint { return sCurrent ? sCurrent.frameID : 0; }

    public static function get multitouchEnabled():Boolean {
      return Multitouch.inputMode == MultitouchInputMode.TOUCH_POINT;
    }

    // Only before any instance exists, whether or not the mode would change.
    public static function set multitouchEnabled(value:Boolean):void {
      if (sCurrent) {
        throw new IllegalOperationError("'multitouchEnabled' must be set before Skylark instance is created");
      }
      Multitouch.inputMode = value ? MultitouchInputMode.TOUCH_POINT : MultitouchInputMode.NONE;
    }
  }
}

import lumio.display.DisplayObject;
import lumio.display.DisplayObjectContainer;

// A container is empty when all its children are (the walk stops at the first that is not); any other
// object when it is invisible.
function isNativeDisplayObjectEmpty(object:DisplayObject):Boolean {
  var container:DisplayObjectContainer = object as DisplayObjectContainer;
  if (container == null) return !object.visible;
  for (var i:int = 0; i < container.numChildren; ++i) {
    if (!isNativeDisplayObjectEmpty(container.getChildAt(i))) return false;
  }
  return true;
}
