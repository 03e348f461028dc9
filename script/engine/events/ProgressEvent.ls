// Events that count bytes moved: loads and socket input (ProgressEvent) and socket output still
// waiting to be sent (OutputProgressEvent).
package lumio.events {
  public class ProgressEvent extends Event {
    public static const PROGRESS:String = "progress";
    public static const SOCKET_DATA:String = "socketData";
    public static const STANDARD_OUTPUT_DATA:String = "standardOutputData";
    public static const STANDARD_ERROR_DATA:String = "standardErrorData";
    public static const STANDARD_INPUT_PROGRESS:String = "standardInputProgress";

    private var m_bytesLoaded:Number;
    private var m_bytesTotal:Number;

    public function ProgressEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                  bytesLoaded:Number = 0, bytesTotal:Number = 0) {
      super(type, bubbles, cancelable);
      m_bytesLoaded = bytesLoaded;
      m_bytesTotal = bytesTotal;
    }

    public function get bytesLoaded():Number { return m_bytesLoaded; }
    public function set bytesLoaded(value:Number):void { m_bytesLoaded = value; }
    public function get bytesTotal():Number { return m_bytesTotal; }
    public function set bytesTotal(value:Number):void { m_bytesTotal = value; }

    override public function clone():Event {
      return new ProgressEvent(type, bubbles, cancelable, bytesLoaded, bytesTotal);
    }

    override public function toString():String {
      return formatToString("ProgressEvent", "type", "bubbles", "cancelable", "eventPhase", "bytesLoaded", "bytesTotal");
    }
  }

  public class OutputProgressEvent extends Event {
    public static const OUTPUT_PROGRESS:String = "outputProgress";

    private var m_bytesPending:Number;
    private var m_bytesTotal:Number;

    public function OutputProgressEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                        bytesPending:Number = 0, bytesTotal:Number = 0) {
      super(type, bubbles, cancelable);
      m_bytesPending = bytesPending;
      m_bytesTotal = bytesTotal;
    }

    public function get bytesPending():Number { return m_bytesPending; }
    public function set bytesPending(value:Number):void { m_bytesPending = value; }
    public function get bytesTotal():Number { return m_bytesTotal; }
    public function set bytesTotal(value:Number):void { m_bytesTotal = value; }

    override public function clone():Event {
      return new OutputProgressEvent(type, bubbles, cancelable, bytesPending, bytesTotal);
    }

    override public function toString():String {
      return formatToString("OutputProgressEvent", "type", "bubbles", "cancelable", "eventPhase", "bytesPending",
                            "bytesTotal");
    }
  }
}
