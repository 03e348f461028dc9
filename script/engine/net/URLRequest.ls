// What a load asks for: the URL and, for posts, the data with its type and headers; for a signed
// library, the digest the loaded bytes must have (a load that names one asks the library cache first);
// and the load options, copied from URLRequestDefaults when the request is made, which only
// application content reads or changes.
package lumio.net {
  import lumio.system.Security;

  public final class URLRequest {
    private static const kInvalidDigestError:uint = 2034;
    private static const kParamRangeError:uint = 2006;
    private static const kApplicationFeatureSecurityError:uint = 3205;
    private static const kInvalidParamError:uint = 2004;
    private static const kNullPointerError:uint = 2007;
    private static const kInvalidArgumentError:uint = 2008;
    private static const kInvalidCallError:uint = 2037;
    private static const kDigestLength:int = 64;
    // A method is a token: one or more of ! # $ % & * + - . the digits, the letters, ^ _ and the backquote.
    private static const kMethodPattern:RegExp = /^(\x21|[\x23-\x26]|\x2A|\x2B|\x2D|\x2E|[\x30-\x39]|[\x41-\x5A]|[\x5E-\x7A])+$/;

    public var url:String;
    private var _method:String = "GET";
    public var data:Object;
    public var contentType:String;
    private var _requestHeaders:Array = [];
    // Null, or the 32 digest bytes as 64 upper-case hexadecimal digits.
    private var _digest:String = null;
    // Whether the code that made the request may use every HTTP feature: the load options' accessors.
    private var _httpAll:Boolean;
    private var _followRedirects:Boolean;
    private var _manageCookies:Boolean;
    private var _authenticate:Boolean;
    private var _useCache:Boolean;
    private var _cacheResponse:Boolean;
    private var _idleTimeout:Number;
    private var _userAgent:String;
    // Where the answer of this request's last URLStream load came from, noted as its status arrived.
    internal var _responseURL:String = "";
    // Set by useRedirectedURL: when not empty, every load of the request goes here instead of url.
    internal var _redirectedURL:String = "";

    public function URLRequest(url:String = null) {
      _httpAll = Security.sandboxType == Security.APPLICATION;
      _followRedirects = URLRequestDefaults._followRedirects;
      _manageCookies = URLRequestDefaults._manageCookies;
      _authenticate = URLRequestDefaults._authenticate;
      _useCache = URLRequestDefaults._useCache;
      _cacheResponse = URLRequestDefaults._cacheResponse;
      _idleTimeout = URLRequestDefaults._idleTimeout;
      // An empty default agent is copied as it is: such a request names no agent.
      _userAgent = URLRequestDefaults._userAgent != null ? URLRequestDefaults._userAgent
                                                         : URLRequestDefaults._defaultUserAgent;
      this.url = url;
    }

    public function get method():String { return _method; }

    // Not a token: ArgumentError 2004; null: TypeError 2007. Code that may not use every HTTP feature
    // sends GET and POST alone (either in upper or in lower case): any other raises ArgumentError 2008.
    public function set method(value:String):void {
      // The pattern's end also matches before a final line feed, which must not reach the request line.
      const endsInLineFeed:Boolean = value != null && value.charAt(value.length - 1) == "\n";
      if (!kMethodPattern.test(value) || endsInLineFeed) Error.throwError(ArgumentError, kInvalidParamError);
      if (value == null) Error.throwError(TypeError, kNullPointerError, "method");
      if (!_httpAll && value != "GET" && value != "get" && value != "POST" && value != "post") {
        Error.throwError(ArgumentError, kInvalidArgumentError, "method");
      }
      _method = value;
    }

    // Sends this request where sourceRequest's answer came from: its origin with this request's path, or
    // with wholeURL the answer's folder with this request's file name; then pattern replaced by replace
    // when both are given. A null source sends the request to its own url again; a source that has had no
    // answer is Error 2037.
    public function useRedirectedURL(sourceRequest:URLRequest, wholeURL:Boolean = false, pattern:* = null,
                                     replace:String = null):void {
      if (url == null) Error.throwError(TypeError, kNullPointerError, "url");
      if (sourceRequest == null) {
        _redirectedURL = "";
        return;
      }
      if (sourceRequest._responseURL == "") Error.throwError(Error, kInvalidCallError);
      var text:String = URLRequestDefaults.redirectedURL(sourceRequest._responseURL, url, wholeURL);
      if (pattern != null && replace != null) text = text.replace(pattern, replace);
      _redirectedURL = text;
    }

    public function get requestHeaders():Array { return _requestHeaders; }

    // Stores a copy of the headers without the User-Agent ones (any case): each sets the request's
    // agent instead, which raises SecurityError 3205 for a request not made by application content.
    public function set requestHeaders(value:Array):void {
      _requestHeaders = value == null ? null : value.filter(takeUserAgent);
    }

    private function takeUserAgent(item:*, index:int, array:Array):Boolean {
      var header:URLRequestHeader = item as URLRequestHeader;
      if (header == null || header.name == null || header.name.toLowerCase() != "user-agent") return true;
      userAgent = header.value;
      return false;
    }

    private function requireHttpAll():void {
      if (!_httpAll) Error.throwError(SecurityError, kApplicationFeatureSecurityError);
    }

    public function get followRedirects():Boolean { requireHttpAll(); return _followRedirects; }
    public function set followRedirects(value:Boolean):void { requireHttpAll(); _followRedirects = value; }
    public function get manageCookies():Boolean { requireHttpAll(); return _manageCookies; }
    public function set manageCookies(value:Boolean):void { requireHttpAll(); _manageCookies = value; }
    public function get authenticate():Boolean { requireHttpAll(); return _authenticate; }
    public function set authenticate(value:Boolean):void { requireHttpAll(); _authenticate = value; }
    public function get useCache():Boolean { requireHttpAll(); return _useCache; }
    public function set useCache(value:Boolean):void { requireHttpAll(); _useCache = value; }
    public function get cacheResponse():Boolean { requireHttpAll(); return _cacheResponse; }
    public function set cacheResponse(value:Boolean):void { requireHttpAll(); _cacheResponse = value; }
    public function get idleTimeout():Number { requireHttpAll(); return _idleTimeout; }

    public function set idleTimeout(value:Number):void {
      if (value < 0) Error.throwError(RangeError, kParamRangeError);
      requireHttpAll();
      _idleTimeout = value;
    }

    public function get userAgent():String { requireHttpAll(); return _userAgent; }

    // Null stands for the player's own agent.
    public function set userAgent(value:String):void {
      requireHttpAll();
      _userAgent = value != null ? value : URLRequestDefaults._defaultUserAgent;
    }

    // The options as the loads send them answer the engine's reader alone, whoever made the request:
    // any code may name their namespace, and other code gets SecurityError 3205.
    private function requireOptionsReader():void {
      if (!URLRequestDefaults.readingRequestOptions()) {
        Error.throwError(SecurityError, kApplicationFeatureSecurityError);
      }
    }

    lumio_request_options function get sentUserAgent():String { requireOptionsReader(); return _userAgent; }
    lumio_request_options function get sentFollowRedirects():Boolean { requireOptionsReader(); return _followRedirects; }
    lumio_request_options function get sentManageCookies():Boolean { requireOptionsReader(); return _manageCookies; }
    lumio_request_options function get sentAuthenticate():Boolean { requireOptionsReader(); return _authenticate; }
    lumio_request_options function get sentIdleTimeout():Number { requireOptionsReader(); return _idleTimeout; }
    lumio_request_options function loginFor(key:String):Object { return URLRequestDefaults.loginFor(key); }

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
