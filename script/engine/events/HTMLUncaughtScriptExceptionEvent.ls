// An exception thrown by script inside hosted web content. The thrower's stack array is copied
// lazily: the first read of stackTrace copies it once, later reads return that same copy, and
// setting stackTrace first drops the pending copy.
package lumio.events {
  public class HTMLUncaughtScriptExceptionEvent extends Event {
    public static const UNCAUGHT_SCRIPT_EXCEPTION:* = "uncaughtScriptException";

    public var exceptionValue:*;
    private var m_stackTraceToCopy:Array;
    private var m_stackTrace:Array;

    // A null or undefined exception value fails the property test (TypeError 1009 or 1010); a
    // stackTrace that is not an array fails its coercion (TypeError 1034).
    public function HTMLUncaughtScriptExceptionEvent(exceptionValue:*) {
      super(UNCAUGHT_SCRIPT_EXCEPTION, false, true);
      this.exceptionValue = exceptionValue;
      if ("stackTrace" in exceptionValue) {
        m_stackTraceToCopy = exceptionValue.stackTrace;
        m_stackTrace = null;
      } else {
        stackTrace = null;
      }
    }

    public function get stackTrace():Array {
      if (m_stackTraceToCopy != null) {
        var source:Array = m_stackTraceToCopy;
        m_stackTraceToCopy = null;
        m_stackTrace = [];
        for each (var element:* in source) m_stackTrace.push(element);
      }
      return m_stackTrace;
    }

    public function set stackTrace(value:Array):void {
      m_stackTrace = value;
      m_stackTraceToCopy = null;
    }

    override public function clone():Event {
      return new HTMLUncaughtScriptExceptionEvent(exceptionValue);
    }
  }
}
