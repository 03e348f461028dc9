// XML signature checking, which this runtime does not do: the validator keeps the settings a caller
// makes, validates nothing and reports every status as "unknown".
package lumio.security {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;

  // Resolves the references of a signature for a validator.
  public interface IURIDereferencer {
    function dereference(uri:String):IDataInput;
  }

  public class XMLSignatureValidator extends EventDispatcher {
    private var stubProperties:Object;

    public function XMLSignatureValidator() {
      stubProperties = null;
      super();
      initStubProperties();
      setStubProperty("uriDereferencer", null);
      setStubProperty("useSystemTrustStore", false);
      setStubProperty("revocationCheckSetting", null);
      setStubProperty("referencesValidationSetting", null);
    }

    public static function get isSupported():Boolean { return false; }

    private function initStubProperties():void { stubProperties = new Object(); }
    public function setStubProperty(name:String, value:*):void { stubProperties[name] = value; }
    public function getStubProperty(name:String):* { return stubProperties[name]; }

    public function get uriDereferencer():IURIDereferencer { return getStubProperty("uriDereferencer"); }
    public function set uriDereferencer(value:IURIDereferencer):void { setStubProperty("uriDereferencer", value); }
    public function get useSystemTrustStore():Boolean { return Boolean(getStubProperty("useSystemTrustStore")); }
    public function set useSystemTrustStore(value:Boolean):void { setStubProperty("useSystemTrustStore", value); }
    // Any text is kept, whether or not RevocationCheckSettings names it.
    public function get revocationCheckSetting():String { return String(getStubProperty("revocationCheckSetting")); }
    public function set revocationCheckSetting(value:String):void { setStubProperty("revocationCheckSetting", value); }
    public function get referencesValidationSetting():String {
      return String(getStubProperty("referencesValidationSetting"));
    }
    public function set referencesValidationSetting(value:String):void {
      setStubProperty("referencesValidationSetting", value);
    }

    public function get validityStatus():String { return SignatureStatus.UNKNOWN; }
    public function get identityStatus():String { return SignatureStatus.UNKNOWN; }
    public function get digestStatus():String { return SignatureStatus.UNKNOWN; }
    public function get referencesStatus():String { return SignatureStatus.UNKNOWN; }
    public function get signerCN():String { return null; }
    public function get signerDN():String { return null; }
    public function get signerExtendedKeyUsages():Array { return null; }
    public function get signerTrustSettings():Array { return null; }

    // Nothing is checked and no event follows.
    public function verify(signature:XML):void {}
    public function addCertificate(cert:ByteArray, trusted:Boolean):* {}
  }
}
