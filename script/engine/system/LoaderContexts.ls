// How loaded content is placed: the loader context with its domains, and the domains themselves
// (natives of the system services).
package lumio.system {
  import lumio.display.DisplayObjectContainer;

  // Where loaded code's definitions go; each domain looks up its parent first.
  [native(cls="ApplicationDomainClass", instance="ApplicationDomainObject", methods="auto")]
  public final class ApplicationDomain {
    public function ApplicationDomain(parentDomain:ApplicationDomain = null) {
      super();
      ctor(parentDomain);
    }

    private native function ctor(parentDomain:ApplicationDomain):void;
    public static native function get currentDomain():ApplicationDomain;
    public native function get parentDomain():ApplicationDomain;
    public native function getDefinition(name:String):Object;
    public native function hasDefinition(name:String):Boolean;
  }

  // The security sandbox loaded content is placed in.
  public class SecurityDomain {
    public function SecurityDomain() {
      super();
    }

    public static native function get currentDomain():SecurityDomain;
  }

  public final class ImageDecodingPolicy {
    public static const ON_DEMAND:String = "onDemand";
    public static const ON_LOAD:String = "onLoad";
  }

  public class LoaderContext {
    public var checkPolicyFile:Boolean;
    public var applicationDomain:ApplicationDomain;
    public var securityDomain:SecurityDomain;
    public var allowCodeImport:Boolean = true;
    public var requestedContentParent:DisplayObjectContainer;
    public var parameters:Object;
    public var imageDecodingPolicy:String = ImageDecodingPolicy.ON_DEMAND;

    public function LoaderContext(checkPolicyFile:Boolean = false, applicationDomain:ApplicationDomain = null,
                                  securityDomain:SecurityDomain = null) {
      this.checkPolicyFile = checkPolicyFile;
      this.applicationDomain = applicationDomain;
      this.securityDomain = securityDomain;
    }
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
