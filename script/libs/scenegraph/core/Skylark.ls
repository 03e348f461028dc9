// The framework's running instances and the static accessors through which any framework code
// reaches the current one's context, painter, juggler, content scale factor and frame number. An
// instance registers itself when made and makes itself current; disposing it unregisters it and
// leaves no current instance when it was the current one. The instance's own set-up (its stage,
// GPU context, painter and frame loop) comes with the frame loop; until then these fields are what
// the accessors read. An instance whose painter has a Stage3D dispatches the framework's
// "context3DCreate" with the context for the first context of that Stage3D and again for every
// context made after a loss, so that GPU resources can refill themselves.
package skylark.core {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  import skylark.display.Stage;
  import skylark.events.EventDispatcher;
  import skylark.rendering.Painter;

  public class Skylark extends EventDispatcher {
    private static var sCurrent:Skylark;
    // Made at the first use: a class's own initialiser cannot make a vector of the class yet.
    private static var sAll:Vector.<Skylark>;

    private var _stage:Stage;
    private var _painter:Painter;
    private var _juggler:Object;
    private var _contentScaleFactor:Number = 1.0;
    private var _frameID:uint;
    private var _requiresRedraw:Boolean;
    private var _contextsCreated:int;

    public function Skylark(stage:Stage = null, painter:Painter = null) {
      _stage = stage;
      _painter = painter;
      if (sAll == null) sAll = new Vector.<Skylark>();
      sAll[sAll.length] = this;
      makeCurrent();
      if (stage3D) stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false, 10, true);
    }

    private function onContextCreated(event:Event):void {
      if (++_contextsCreated > 1) trace("[Skylark] Context restored.");
      dispatchEventWith(Event.CONTEXT3D_CREATE, false, context);
    }

    public function makeCurrent():void {
      sCurrent = this;
    }

    public function dispose():void {
      var index:int = sAll ? sAll.indexOf(this) : -1;
      if (index != -1) sAll.removeAt(index);
      if (sCurrent == this) sCurrent = null;
      if (stage3D) stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
    }

    public function get stage():Stage { return _stage; }
    public function get painter():Painter { return _painter; }
    // The painter's Stage3D and its current context.
    public function get stage3D():Stage3D { return _painter ? _painter.stage3D : null; }
    public function get context():Context3D { return _painter ? _painter.context : null; }
    public function get profile():String { return _painter ? _painter.profile : null; }
    public function get juggler():Object { return _juggler; }
    public function get contentScaleFactor():Number { return _contentScaleFactor; }

    // The frame counter; the frame loop advances it once a frame.
    public function get frameID():uint { return _frameID; }
    public function set frameID(value:uint):void { _frameID = value; }

    // The next frame is drawn even when nothing on the stage changed.
    public function setRequiresRedraw():void { _requiresRedraw = true; }
    public function get requiresRedraw():Boolean { return _requiresRedraw; }

    public static function get current():Skylark { return sCurrent; }
    public static function get all():Vector.<Skylark> {
      if (sAll == null) sAll = new Vector.<Skylark>();
      return sAll;
    }
    public static function get context():Context3D { return sCurrent ? sCurrent.context : null; }
    public static function get juggler():Object { return sCurrent ? sCurrent.juggler : null; }
    public static function get painter():Painter { return sCurrent ? sCurrent.painter : null; }
    public static function get contentScaleFactor():Number { return sCurrent ? sCurrent.contentScaleFactor : 1.0; }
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
