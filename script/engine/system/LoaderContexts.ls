// How loaded content is placed: the loader context with its domains, and the domains themselves
// (natives of the system services).
package lumio.system {
  import lumio.display.DisplayObjectContainer;
  import lumio.utils.ByteArray;

  // Where loaded code's definitions go; each domain looks up its parent first. Its domain memory is
  // the ByteArray compiled code's fast memory loads and stores address. Every member needs the
  // caller to be allowed to script the domain's owner (SecurityError 2047).
  [native(cls="ApplicationDomainClass", instance="ApplicationDomainObject", methods="auto", create="instance")]
  public final class ApplicationDomain {
    public static const MIN_DOMAIN_MEMORY_LENGTH:uint = 1024;

    public function ApplicationDomain(parentDomain:ApplicationDomain = null) {
      super();
      ctor(parentDomain);
    }

    private native function ctor(parentDomain:ApplicationDomain):void;
    public static native function get currentDomain():ApplicationDomain;
    // A new object for the parent on every read; null under the system domain.
    public native function get parentDomain():ApplicationDomain;
    // TypeError 2007 for null, ReferenceError 2131 when nothing has the name.
    public native function getDefinition(name:String):Object;
    public native function hasDefinition(name:String):Boolean;
    public native function getQualifiedDefinitionNames():Vector.<String>;
    // Null while the built-in 1024 bytes serve.
    public native function get domainMemory():ByteArray;
    // Null returns to the built-in memory; Error 1504 for fewer than 1024 bytes.
    public native function set domainMemory(mem:ByteArray):void;
  }

  // The security domain of the calling content: one object per domain, made on first read; scripts
  // cannot construct it (ArgumentError 2012).
  public class SecurityDomain {
    private static var constructing:Boolean = false;
    private static var byRealm:Object = {};

    public function SecurityDomain() {
      super();
      if (!constructing) Error.throwError(ArgumentError, 2012, "SecurityDomain");
      constructing = false;
    }

    // A key naming the caller's security domain; null without an active security context.
    private static native function _callerRealmKey():String;

    public static function get currentDomain():SecurityDomain {
      var key:String = _callerRealmKey();
      if (key == null) return null;
      var domain:SecurityDomain = byRealm[key];
      if (domain == null) {
        constructing = true;
        domain = new SecurityDomain();
        byRealm[key] = domain;
      }
      return domain;
    }

    public function get domainID():String { return null; }
  }

  public final class ImageDecodingPolicy {
    public static const ON_DEMAND:String = "onDemand";
    public static const ON_LOAD:String = "onLoad";
  }

  public class LoaderContext {
    public var checkPolicyFile:Boolean;
    public var applicationDomain:ApplicationDomain;
    public var securityDomain:SecurityDomain;
    // Application content cannot run code it loads as bytes unless it asks.
    public var allowCodeImport:Boolean = !_callerIsApplication();
    public var requestedContentParent:DisplayObjectContainer;
    public var parameters:Object;
    public var imageDecodingPolicy:String = ImageDecodingPolicy.ON_DEMAND;

    public function LoaderContext(checkPolicyFile:Boolean = false, applicationDomain:ApplicationDomain = null,
                                  securityDomain:SecurityDomain = null) {
      this.checkPolicyFile = checkPolicyFile;
      this.applicationDomain = applicationDomain;
      this.securityDomain = securityDomain;
    }

    // Whether the running code is application content (false off the player).
    private static native function _callerIsApplication():Boolean;

    public function get allowLoadBytesCodeExecution():Boolean { return allowCodeImport; }
    public function set allowLoadBytesCodeExecution(value:Boolean):void { allowCodeImport = value; }
  }

  // A loader context for JPEG images, with the strength of the deblocking filter.
  public class JPEGLoaderContext extends LoaderContext {
    public var deblockingFilter:Number;

    public function JPEGLoaderContext(deblockingFilter:Number = 0.0, checkPolicyFile:Boolean = false,
                                      applicationDomain:ApplicationDomain = null,
                                      securityDomain:SecurityDomain = null) {
      super(checkPolicyFile, applicationDomain, securityDomain);
      this.deblockingFilter = deblockingFilter;
    }
  }
}
