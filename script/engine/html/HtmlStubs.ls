// The HTML view does not exist on this platform: its classes keep their script surface and answer
// "not supported" (null, false, 0 or nothing).
package lumio.html {
  import lumio.display.Sprite;

  public final class HTMLLMVCapability {
    public static const STATUS_OK:int = 0;
    public static const ERROR_INSTALLED_PLAYER_NOT_FOUND:int = 3221;
    public static const ERROR_INSTALLED_PLAYER_TOO_OLD:int = 3222;
  }

  public final class HTMLPDFCapability {
    public static const STATUS_OK:int = 0;
    public static const ERROR_INSTALLED_READER_NOT_FOUND:int = 3201;
    public static const ERROR_INSTALLED_READER_TOO_OLD:int = 3202;
    public static const ERROR_PREFERRED_READER_TOO_OLD:int = 3203;
    public static const ERROR_CANNOT_LOAD_READER:int = 3204;
  }

  public class HTMLWindowCreateOptions {
    public var x:Number = NaN;
    public var y:Number = NaN;
    public var width:Number = NaN;
    public var height:Number = NaN;
    public var menuBarVisible:Boolean = false;
    public var statusBarVisible:Boolean = false;
    public var toolBarVisible:Boolean = false;
    public var locationBarVisible:Boolean = false;
    public var scrollBarsVisible:Boolean = true;
    public var resizable:Boolean = false;
    public var fullscreen:Boolean = false;

    public function HTMLWindowCreateOptions() {
      super();
    }
  }

  public class HTMLHistoryItem {
    private var _url:String;
    private var _originalUrl:String;
    private var _isPost:Boolean;
    private var _title:String;

    public function HTMLHistoryItem(url:String, originalUrl:String, isPost:Boolean, title:String) {
      super();
      _url = url;
      _originalUrl = originalUrl;
      _isPost = isPost;
      _title = title;
    }

    public function get url():String { return _url; }
    public function get originalUrl():String { return _originalUrl; }
    public function get isPost():Boolean { return _isPost; }
    public function get title():String { return _title; }
  }

  public class HTMLHost {
    public function HTMLHost(defaultBehaviors:Boolean = true) {
      super();
    }

    public function windowFocus():void {}
    public function windowBlur():void {}
    public function updateLocation(locationURL:String):void {}
    public function updateStatus(status:String):void {}
    public function updateTitle(title:String):void {}
    public function windowClose():void {}
    public function createWindow(windowCreateOptions:HTMLWindowCreateOptions):HTMLLoader { return null; }
    public function get windowRect():Object { return null; }
    public function set windowRect(value:Object):void {}
    public function get htmlLoader():HTMLLoader { return null; }
  }

  public class HTMLLoader extends Sprite {
    public function HTMLLoader() {
      super();
    }

    public static function get isSupported():Boolean { return false; }
    public static function createRootWindow(visible:Boolean = true, windowInitOptions:Object = null,
                                            scrollBarsVisible:Boolean = true, bounds:Object = null):HTMLLoader {
      return null;
    }
    public static function get lmvCapability():int { return HTMLLMVCapability.ERROR_INSTALLED_PLAYER_NOT_FOUND; }
    public static function get pdfCapability():int { return HTMLPDFCapability.ERROR_INSTALLED_READER_NOT_FOUND; }

    public function load(urlRequestToLoad:Object):void {}
    public function loadString(htmlContent:String):void {}
    public function reload():void {}
    public function cancelLoad():void {}
    public function historyBack():void {}
    public function historyForward():void {}
    public function historyGo(steps:int):void {}
    public function getHistoryAt(position:uint):HTMLHistoryItem { return null; }

    public function get loaded():Boolean { return false; }
    public function get manageCookies():Boolean { return false; }
    public function set manageCookies(value:Boolean):void {}
    public function get useCache():Boolean { return false; }
    public function set useCache(value:Boolean):void {}
    public function get cacheResponse():Boolean { return false; }
    public function set cacheResponse(value:Boolean):void {}
    public function get authenticate():Boolean { return false; }
    public function set authenticate(value:Boolean):void {}
    public function get placeLoadStringContentInApplicationSandbox():Boolean { return false; }
    public function set placeLoadStringContentInApplicationSandbox(value:Boolean):void {}
    public function get paintsDefaultBackground():Boolean { return false; }
    public function set paintsDefaultBackground(value:Boolean):void {}
    public function get hasFocusableContent():Boolean { return false; }
    public function get navigateInSystemBrowser():Boolean { return false; }
    public function set navigateInSystemBrowser(value:Boolean):void {}
    public function get location():String { return null; }
    public function get userAgent():String { return null; }
    public function set userAgent(value:String):void {}
    public function get textEncodingOverride():String { return null; }
    public function set textEncodingOverride(value:String):void {}
    public function get textEncodingFallback():String { return null; }
    public function set textEncodingFallback(value:String):void {}
    public function get htmlHost():HTMLHost { return null; }
    public function set htmlHost(value:HTMLHost):void {}
    public function get runtimeApplicationDomain():Object { return null; }
    public function set runtimeApplicationDomain(value:Object):void {}
    public function get window():Object { return null; }
    override public function get width():Number { return 0; }
    override public function set width(value:Number):void {}
    override public function get height():Number { return 0; }
    override public function set height(value:Number):void {}
    public function get contentWidth():Number { return 0; }
    public function get contentHeight():Number { return 0; }
    public function get scrollH():Number { return 0; }
    public function set scrollH(value:Number):void {}
    public function get scrollV():Number { return 0; }
    public function set scrollV(value:Number):void {}
    public function get idleTimeout():Number { return 0; }
    public function set idleTimeout(value:Number):void {}
    public function get historyLength():uint { return 0; }
    public function get historyPosition():uint { return 0; }
    public function set historyPosition(value:uint):void {}
  }
}
