// What a load asks for: the URL and, for posts, the data with its type and headers; for a signed
// library, the digest the loaded bytes must have (a load that names one asks the library cache first).
// Plain fields until the URL loading classes grow their native half.
package lumio.net {
  import lumio.system.Security;

  public final class URLRequest {
    private static const kInvalidDigestError:uint = 2034;
    private static const kApplicationFeatureSecurityError:uint = 3205;
    private static const kDigestLength:int = 64;

    public var url:String;
    public var method:String = "GET";
    public var data:Object;
    public var contentType:String;
    private var _requestHeaders:Array = [];
    // Null, or the 32 digest bytes as 64 upper-case hexadecimal digits.
    private var _digest:String = null;

    public function URLRequest(url:String = null) {
      this.url = url;
    }

    public function get requestHeaders():Array { return _requestHeaders; }

    // Stores a copy of the headers. A User-Agent header (any case) raises SecurityError 3205 unless the
    // caller is application content; application content keeps it among the headers, since a request
    // here has no user-agent field of its own to take it.
    public function set requestHeaders(value:Array):void {
      _requestHeaders = value == null ? null : value.filter(refuseForeignUserAgent);
    }

    private function refuseForeignUserAgent(item:*, index:int, array:Array):Boolean {
      var header:URLRequestHeader = item as URLRequestHeader;
      if (header != null && header.name != null && header.name.toLowerCase() == "user-agent" &&
          Security.sandboxType != Security.APPLICATION) {
        Error.throwError(SecurityError, kApplicationFeatureSecurityError);
      }
      return true;
    }

    public function get digest():String { return _digest; }

    // Null clears the digest; anything but 64 hexadecimal digits (either case) raises 2034.
    public function set digest(value:String):void {
      if (value == null) {
        _digest = null;
        return;
      }
      if (value.length != kDigestLength) Error.throwError(ArgumentError, kInvalidDigestError);
      for (var i:int = 0; i < kDigestLength; i++) {
        var code:uint = value.charCodeAt(i);
        var hex:Boolean = (code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x46) ||
                          (code >= 0x61 && code <= 0x66);
        if (!hex) Error.throwError(ArgumentError, kInvalidDigestError);
      }
      _digest = value.toUpperCase();
    }
  }
}
