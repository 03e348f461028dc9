// The status of an HTTP response, with the response's URL and headers once they are known.
package lumio.events {
  public class HTTPStatusEvent extends Event {
    public static const HTTP_STATUS:String = "httpStatus";
    public static const HTTP_RESPONSE_STATUS:String = "httpResponseStatus";

    private var m_status:int;
    private var m_responseHeaders:Array;
    private var m_responseUrl:String;
    private var m_redirected:Boolean;

    public function HTTPStatusEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, status:int = 0,
                                    redirected:Boolean = false) {
      super(type, bubbles, cancelable);
      m_status = status;
      m_redirected = redirected;
      m_responseHeaders = [];
    }

    public function get status():int { return m_status; }
    public function get responseURL():String { return m_responseUrl; }
    public function set responseURL(value:String):void { m_responseUrl = value; }
    public function get responseHeaders():Array { return m_responseHeaders; }
    public function set responseHeaders(value:Array):void { m_responseHeaders = value; }
    public function get redirected():Boolean { return m_redirected; }
    public function set redirected(value:Boolean):void { m_redirected = value; }

    // The URL and the header array are not constructor values: they are set afterwards, and the
    // clone shares this event's header array.
    override public function clone():Event {
      var copy:HTTPStatusEvent = new HTTPStatusEvent(type, bubbles, cancelable, status, redirected);
      copy.responseURL = responseURL;
      copy.responseHeaders = responseHeaders;
      return copy;
    }

    override public function toString():String {
      return formatToString("HTTPStatusEvent", "type", "bubbles", "cancelable", "eventPhase", "status", "redirected",
                            "responseURL");
    }
  }
}
