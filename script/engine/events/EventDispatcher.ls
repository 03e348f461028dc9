// The base of every object that scripts can listen to. Its listener table and the dispatch through
// the phases are native (EventDispatcherObject); dispatchEvent, the text form and the HTTP status
// event that the native side asks for are written here.
package lumio.events {
  import lumio.net.URLRequestHeader;

  [native(cls="EventDispatcherClass", instance="EventDispatcherObject", methods="auto", create="instance")]
  public class EventDispatcher implements IEventDispatcher {
    // A target other than null becomes the target of every event this object dispatches.
    public function EventDispatcher(target:IEventDispatcher = null) {
      ctor(target);
    }

    public native function addEventListener(type:String, listener:Function, useCapture:Boolean = false,
                                            priority:int = 0, useWeakReference:Boolean = false):void;
    public native function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void;
    public native function hasEventListener(type:String):Boolean;
    public native function willTrigger(type:String):Boolean;

    // An event that has been dispatched before travels as a fresh clone.
    public function dispatchEvent(event:Event):Boolean {
      if (event.target != null) event = event.clone();
      return dispatchEventFunction(event);
    }

    public function toString():String {
      return String(Object.prototype.toString.call(this));
    }

    // Dispatches the status of an HTTP response with its headers, one "name: value" line each; asked for
    // by the native side, which passes whether the response came from another URL. Nothing it meets
    // escapes: a failure ends it silently.
    internal function dispatchHttpStatusEvent(status:uint, redirected:Boolean, responseURL:String,
                                              headers:String):void {
      try {
        var event:HTTPStatusEvent =
            new HTTPStatusEvent(HTTPStatusEvent.HTTP_RESPONSE_STATUS, false, false, status, redirected);
        event.responseURL = responseURL;
        var addHeader:Function = function(line:String):void {
          var colon:int = line.indexOf(":");
          if (colon < 0) return;
          event.responseHeaders.push(
              new URLRequestHeader(line.substring(0, colon), trimHeaderValue(line.substring(colon + 1))));
        };
        for each (var line:String in headers.split("\r\n")) addHeader(line);
        dispatchEvent(event);
      } catch (error:*) {
      }
    }

    // The value with the spaces and tabs at both ends removed.
    internal static function trimHeaderValue(value:String):String {
      var start:int = 0;
      var end:int = value.length;
      while (start < end && isHeaderBlank(value.charCodeAt(start))) ++start;
      while (end > start && isHeaderBlank(value.charCodeAt(end - 1))) --end;
      return value.substring(start, end);
    }

    private static function isHeaderBlank(code:Number):Boolean {
      return code == 32 || code == 9;
    }

    private native function ctor(target:IEventDispatcher):void;
    // Runs the event through the phases; false when a listener prevented its default.
    private native function dispatchEventFunction(event:Event):Boolean;
  }
}
