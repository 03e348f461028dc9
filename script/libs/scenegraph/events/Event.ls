// An event of the framework's own model: a type, a bubbles flag and one data value. Events are
// pooled: `fromPool` and `toPool` let `dispatchEventWith` dispatch without allocating once the pool
// is warm. There is no capture phase and no priority.
package skylark.events {
  import lumio.utils.getQualifiedClassName;

  import skylark.utils.StringUtil;

  public class Event {
    public static const ADDED:String = "added";
    public static const ADDED_TO_STAGE:String = "addedToStage";
    public static const ENTER_FRAME:String = "enterFrame";
    public static const REMOVED:String = "removed";
    public static const REMOVED_FROM_STAGE:String = "removedFromStage";
    public static const TRIGGERED:String = "triggered";
    public static const RESIZE:String = "resize";
    public static const COMPLETE:String = "complete";
    public static const CONTEXT3D_CREATE:String = "context3DCreate";
    public static const RENDER:String = "render";
    public static const ROOT_CREATED:String = "rootCreated";
    public static const REMOVE_FROM_JUGGLER:String = "removeFromJuggler";
    public static const TEXTURES_RESTORED:String = "texturesRestored";
    public static const IO_ERROR:String = "ioError";
    public static const SECURITY_ERROR:String = "securityError";
    public static const PARSE_ERROR:String = "parseError";
    public static const FATAL_ERROR:String = "fatalError";
    public static const CHANGE:String = "change";
    public static const CANCEL:String = "cancel";
    public static const SCROLL:String = "scroll";
    public static const OPEN:String = "open";
    public static const CLOSE:String = "close";
    public static const SELECT:String = "select";
    public static const READY:String = "ready";
    public static const UPDATE:String = "update";

    // Spare events for fromPool; no upper bound. Made at the first use: a class's own initialiser
    // cannot make a vector of the class yet.
    private static var sEventPool:Vector.<Event>;

    private var _target:EventDispatcher;
    private var _currentTarget:EventDispatcher;
    private var _type:String;
    private var _bubbles:Boolean;
    private var _stopsPropagation:Boolean;
    private var _stopsImmediatePropagation:Boolean;
    private var _data:Object;

    public function Event(type:String, bubbles:Boolean = false, data:Object = null) {
      _type = type;
      _bubbles = bubbles;
      _data = data;
    }

    // The remaining listeners of the current object still run; the parents are not reached.
    public function stopPropagation():void {
      _stopsPropagation = true;
    }

    // No further listener of this dispatch runs.
    public function stopImmediatePropagation():void {
      _stopsPropagation = _stopsImmediatePropagation = true;
    }

    // "[ClassName type="TYPE" bubbles=BOOL]", the class name without its package.
    public function toString():String {
      var name:String = getQualifiedClassName(this);
      var cut:int = name.lastIndexOf("::");
      if (cut >= 0) name = name.substr(cut + 2);
      return StringUtil.format('[{0} type="{1}" bubbles={2}]', name, _type, _bubbles);
    }

    public function get bubbles():Boolean { return _bubbles; }
    public function get target():EventDispatcher { return _target; }
    public function get currentTarget():EventDispatcher { return _currentTarget; }
    public function get type():String { return _type; }
    public function get data():Object { return _data; }

    internal function setTarget(value:EventDispatcher):void { _target = value; }
    internal function setCurrentTarget(value:EventDispatcher):void { _currentTarget = value; }
    internal function setData(value:Object):void { _data = value; }
    internal function get stopsPropagation():Boolean { return _stopsPropagation; }
    internal function get stopsImmediatePropagation():Boolean { return _stopsImmediatePropagation; }

    // The event made as new with these values: targets cleared, stop flags down.
    public function reset(type:String, bubbles:Boolean = false, data:Object = null):Event {
      _type = type;
      _bubbles = bubbles;
      _data = data;
      _target = _currentTarget = null;
      _stopsPropagation = _stopsImmediatePropagation = false;
      return this;
    }

    public static function fromPool(type:String, bubbles:Boolean = false, data:Object = null):Event {
      if (sEventPool && sEventPool.length) return sEventPool.pop().reset(type, bubbles, data);
      return new Event(type, bubbles, data);
    }

    // Drops what the event refers to; its stop flags are cleared by the next reset.
    public static function toPool(event:Event):void {
      event._data = event._target = event._currentTarget = null;
      if (sEventPool == null) sEventPool = new Vector.<Event>();
      sEventPool[sEventPool.length] = event;
    }
  }
}
