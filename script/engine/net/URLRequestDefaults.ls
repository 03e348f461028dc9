// The load options every URLRequest copies when it is made (a later change leaves the requests made
// before as they are), and the logins kept for servers. Only application content reads or changes them.
package lumio.net {
  import lumio.system.Security;

  // What the URL loaders read of a request's load options: the values that go out with its loads, and
  // the login kept for its server.
  public namespace lumio_request_options = "lumio:request-options";

  [native(cls="URLRequestDefaultsClass", methods="auto")]
  public final class URLRequestDefaults {
    private static const kApplicationFeatureSecurityError:uint = 3205;
    private static const kParamRangeError:uint = 2006;

    internal static var _followRedirects:Boolean = true;
    internal static var _manageCookies:Boolean = true;
    internal static var _authenticate:Boolean = true;
    internal static var _useCache:Boolean = true;
    internal static var _cacheResponse:Boolean = true;
    internal static var _idleTimeout:Number = 0;
    // Null until set: requests then carry the player's own agent.
    internal static var _userAgent:String = null;
    internal static var _defaultUserAgent:String = initUA();
    // Host name, or host name, ":" and port, to an object with "user" and "pw".
    private static var _loginCredentials:Object = {};

    // The player's user-agent text, naming the system's first preferred language.
    private static native function initUA():String;
    // Whether the engine is reading a request's load options for its load.
    internal static native function readingRequestOptions():Boolean;
    // URLRequest.useRedirectedURL's text: a request's URL moved to where another request's answer came
    // from, both resolved against the calling movie's URL.
    internal static native function redirectedURL(responseURL:String, requestURL:String, wholeURL:Boolean):String;

    private static function requireApplication():void {
      if (Security.sandboxType != Security.APPLICATION) {
        Error.throwError(SecurityError, kApplicationFeatureSecurityError);
      }
    }

    public static function get followRedirects():Boolean { requireApplication(); return _followRedirects; }
    public static function set followRedirects(value:Boolean):void { requireApplication(); _followRedirects = value; }
    public static function get manageCookies():Boolean { requireApplication(); return _manageCookies; }
    public static function set manageCookies(value:Boolean):void { requireApplication(); _manageCookies = value; }
    public static function get authenticate():Boolean { requireApplication(); return _authenticate; }
    public static function set authenticate(value:Boolean):void { requireApplication(); _authenticate = value; }
    public static function get useCache():Boolean { requireApplication(); return _useCache; }
    public static function set useCache(value:Boolean):void { requireApplication(); _useCache = value; }
    public static function get cacheResponse():Boolean { requireApplication(); return _cacheResponse; }
    public static function set cacheResponse(value:Boolean):void { requireApplication(); _cacheResponse = value; }
    public static function get idleTimeout():Number { requireApplication(); return _idleTimeout; }

    public static function set idleTimeout(value:Number):void {
      requireApplication();
      if (value < 0) Error.throwError(RangeError, kParamRangeError);
      _idleTimeout = value;
    }

    // An empty or null agent reads as the player's own; requests made meanwhile carry the value as set.
    public static function get userAgent():String {
      requireApplication();
      return _userAgent ? _userAgent : _defaultUserAgent;
    }

    public static function set userAgent(value:String):void { requireApplication(); _userAgent = value; }

    public static function setLoginCredentialsForHost(hostname:String, user:String, password:String):void {
      requireApplication();
      var login:Object = {};
      login.user = user;
      login.pw = password;
      _loginCredentials[hostname] = login;
    }

    // The login kept under key, for the loads of application content alone: other code gets null.
    internal static function loginFor(key:String):Object {
      if (Security.sandboxType != Security.APPLICATION) return null;
      return _loginCredentials[key];
    }
  }
}
