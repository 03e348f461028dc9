// Failures reported as events. ErrorEvent extends TextEvent: the message is the inherited text and
// errorID the numeric code. An unheard event of any of these classes is offered as an
// UncaughtErrorEvent and then printed by the dispatcher. The SQL error is typed Object until the
// SQL error class exists.
package lumio.events {
  public class ErrorEvent extends TextEvent {
    public static const ERROR:String = "error";

    private var m_errorID:int;

    public function ErrorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, text:String = "",
                               id:int = 0) {
      super(type, bubbles, cancelable, text);
      m_errorID = id;
    }

    public function get errorID():int { return m_errorID; }

    override public function clone():Event {
      return new ErrorEvent(type, bubbles, cancelable, text, m_errorID);
    }

    override public function toString():String {
      return formatToString("ErrorEvent", "type", "bubbles", "cancelable", "eventPhase", "text", "errorID");
    }
  }

  public class IOErrorEvent extends ErrorEvent {
    public static const IO_ERROR:String = "ioError";
    public static const NETWORK_ERROR:String = "networkError";
    public static const DISK_ERROR:String = "diskError";
    public static const VERIFY_ERROR:String = "verifyError";
    public static const STANDARD_INPUT_IO_ERROR:String = "standardInputIoError";
    public static const STANDARD_OUTPUT_IO_ERROR:String = "standardOutputIoError";
    public static const STANDARD_ERROR_IO_ERROR:String = "standardErrorIoError";

    public function IOErrorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, text:String = "",
                                 id:int = 0) {
      super(type, bubbles, cancelable, text, id);
    }

    override public function clone():Event {
      return new IOErrorEvent(type, bubbles, cancelable, text, errorID);
    }

    override public function toString():String {
      return formatToString("IOErrorEvent", "type", "bubbles", "cancelable", "eventPhase", "text", "errorID");
    }
  }

  public class SecurityErrorEvent extends ErrorEvent {
    public static const SECURITY_ERROR:String = "securityError";

    public function SecurityErrorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                       text:String = "", id:int = 0) {
      super(type, bubbles, cancelable, text, id);
    }

    override public function clone():Event {
      return new SecurityErrorEvent(type, bubbles, cancelable, text, errorID);
    }

    override public function toString():String {
      return formatToString("SecurityErrorEvent", "type", "bubbles", "cancelable", "eventPhase", "text", "errorID");
    }
  }

  // An error thrown by asynchronous native code; the code is the error's own.
  public class AsyncErrorEvent extends ErrorEvent {
    public static const ASYNC_ERROR:String = "asyncError";

    public var error:Error;

    public function AsyncErrorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    text:String = "", error:Error = null) {
      this.error = error;
      super(type, bubbles, cancelable, text, error != null ? error.errorID : 0);
    }

    override public function clone():Event {
      return new AsyncErrorEvent(type, bubbles, cancelable, text, error);
    }

    override public function toString():String {
      return formatToString("AsyncErrorEvent", "type", "bubbles", "cancelable", "eventPhase", "text", "error",
                            "errorID");
    }
  }

  // A failed database operation; the text and code are the error's message and code.
  public class SQLErrorEvent extends ErrorEvent {
    public static const ERROR:String = "error";

    private var _error:Object;

    public function SQLErrorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                  error:Object = null) {
      super(type, bubbles, cancelable, error != null ? String(error.message) : "", error != null ? error.errorID : 0);
      _error = error;
    }

    public function get error():Object { return _error; }

    override public function clone():Event {
      return new SQLErrorEvent(type, bubbles, cancelable, error);
    }

    override public function toString():String {
      return formatToString("SQLErrorEvent", "type", "bubbles", "cancelable", "error");
    }
  }

  // A value that script threw and nothing caught; it may be any value, not only an Error. Its text
  // is always empty and its code 0.
  public class UncaughtErrorEvent extends ErrorEvent {
    public static const UNCAUGHT_ERROR:String = "uncaughtError";

    private var _error:*;

    public function UncaughtErrorEvent(type:String = "uncaughtError", bubbles:Boolean = true,
                                       cancelable:Boolean = true, error:* = null) {
      super(type, bubbles, cancelable, "", 0);
      _error = error;
    }

    public function get error():* { return _error; }

    override public function clone():Event {
      return new UncaughtErrorEvent(type, bubbles, cancelable, _error);
    }

    override public function toString():String {
      return formatToString("UncaughtErrorEvent", "type", "bubbles", "cancelable", "eventPhase");
    }
  }
}
