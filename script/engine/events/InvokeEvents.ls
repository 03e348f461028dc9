// How the application was started: by the system with arguments and a reason (InvokeEvent) or from
// a browser (BrowserInvokeEvent). Both print as plain events. Inside a function `arguments` names
// the call's own arguments, so the parameters that fill the arguments properties are called argv.
// The directory is typed Object until the file system classes exist.
package lumio.events {
  public class InvokeEvent extends Event {
    public static const INVOKE:String = "invoke";

    private var m_dir:Object;
    private var m_argv:Array;
    private var m_reason:String;

    public function InvokeEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                currentDirectory:Object = null, argv:Array = null, reason:String = "standard") {
      super(type, bubbles, cancelable);
      m_dir = currentDirectory;
      m_argv = argv;
      m_reason = reason;
    }

    public function get currentDirectory():Object { return m_dir; }
    public function get arguments():Array { return m_argv; }
    public function get reason():String { return m_reason; }

    override public function clone():Event {
      return new InvokeEvent(type, bubbles, cancelable, m_dir, m_argv, m_reason);
    }
  }

  public class BrowserInvokeEvent extends Event {
    public static const BROWSER_INVOKE:String = "browserInvoke";

    private var m_arguments:Array;
    private var m_sandboxType:String;
    private var m_securityDomain:String;
    private var m_isHTTPS:Boolean;
    private var m_isUserEvent:Boolean;

    public function BrowserInvokeEvent(type:String, bubbles:Boolean, cancelable:Boolean, argv:Array,
                                       sandboxType:String, securityDomain:String, isHTTPS:Boolean,
                                       isUserEvent:Boolean) {
      super(type, bubbles, cancelable);
      m_arguments = argv;
      m_sandboxType = sandboxType;
      m_securityDomain = securityDomain;
      m_isHTTPS = isHTTPS;
      m_isUserEvent = isUserEvent;
    }

    public function get arguments():Array { return m_arguments; }
    public function get sandboxType():String { return m_sandboxType; }
    public function get securityDomain():String { return m_securityDomain; }
    public function get isHTTPS():Boolean { return m_isHTTPS; }
    public function get isUserEvent():Boolean { return m_isUserEvent; }

    override public function clone():Event {
      return new BrowserInvokeEvent(type, bubbles, cancelable, m_arguments, sandboxType, securityDomain, isHTTPS,
                                    isUserEvent);
    }
  }
}
