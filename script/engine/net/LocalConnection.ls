// Local connections between movies of the machine, which scripts of this generation cannot open:
// isSupported is false, connect, send and close do nothing, and the object keeps only its client, in
// a table of stub properties.
package lumio.net {
  import lumio.events.EventDispatcher;

  public class LocalConnection extends EventDispatcher {
    private var stubProperties:Object;

    public function LocalConnection() {
      stubProperties = null;
      super();
      initStubProperties();
      setStubProperty("client", null);
    }

    public static function get isSupported():Boolean { return false; }

    private function initStubProperties():void { stubProperties = new Object(); }
    public function getStubProperty(name:String):* { return stubProperties[name]; }
    public function setStubProperty(name:String, value:*):* { stubProperties[name] = value; }

    // Read as an Object, an undefined client is null.
    public function get client():Object { return getStubProperty("client"); }
    public function set client(value:Object):void { setStubProperty("client", value); }

    public function connect(connectionName:String):void {}
    public function close():void {}
    public function send(connectionName:String, methodName:String, ...arguments):void {}
    public function get domain():String { return null; }
    public function get isPerUser():Boolean { return false; }
    public function set isPerUser(value:Boolean):void {}
    public function allowDomain(...domains):void {}
    public function allowInsecureDomain(...domains):void {}
  }
}
