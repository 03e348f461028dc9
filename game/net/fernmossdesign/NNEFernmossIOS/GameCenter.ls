// The static facade over the game-services extension's context: sign-in, the player, achievements
// and the cloud key-value store. The context's status events become typed signals; the support and
// sign-in state are cached, and calls that need them raise errors with fixed texts.
package net.fernmossdesign.NNEFernmossIOS {
  import lumio.events.StatusEvent;
  import lumio.external.ExtensionContext;

  import net.fernmossdesign.NNEFernmossIOS.signals.GCSignal0;
  import net.fernmossdesign.NNEFernmossIOS.signals.GCSignal1;

  public class GameCenter {
    public static const EXTENSION_ID:String = "net.fernmossdesign.NNEFernmossIOS";
    public static const CONTEXT_TYPE:String = "GameCenter";

    public static var isAuthenticating:Boolean = false;
    private static var _isSupported:Boolean = false;
    private static var _isSupportedTested:Boolean = false;
    private static var _isAuthenticated:Boolean = false;
    private static var _isAuthenticatedTested:Boolean = false;
    private static var initialised:Boolean = false;
    private static var _isCloudSupported:Boolean = false;
    public static var localPlayerAuthenticated:GCSignal0 = new GCSignal0();
    public static var localPlayerNotAuthenticated:GCSignal0 = new GCSignal0();
    public static var localPlayerAchievementReported:GCSignal0 = new GCSignal0();
    public static var localPlayerAchievementReportFailed:GCSignal0 = new GCSignal0();
    public static var achievementsLoadComplete:GCSignal1 = new GCSignal1(Vector);
    public static var achievementsLoadFailed:GCSignal0 = new GCSignal0();
    private static var _localPlayer:GCLocalPlayer;
    private static var extensionContext:ExtensionContext;

    public static function init():void {
      if (initialised) return;
      initialised = true;
      extensionContext = ExtensionContext.createExtensionContext(EXTENSION_ID, CONTEXT_TYPE);
      // Without the extension the calls answer null: the facade then reports no support.
      if (extensionContext != null) extensionContext.addEventListener(StatusEvent.STATUS, handleStatusEvent, false, 0, false);
    }

    private static function call(functionName:String, ...args):Object {
      if (extensionContext == null) return null;
      return extensionContext.call.apply(extensionContext, [functionName].concat(args));
    }

    private static function callForBoolean(functionName:String, ...args):Boolean {
      var result:Object = call.apply(null, [functionName].concat(args));
      return result is Boolean ? Boolean(result) : false;
    }

    public static function get isSupported():Boolean {
      if (!_isSupportedTested) {
        _isSupportedTested = true;
        init();
        _isSupported = callForBoolean(NativeMethods.isSupported);
      }
      return _isSupported;
    }

    public static function authenticateLocalPlayer():void {
      assertIsSupported();
      isAuthenticating = true;
      call(NativeMethods.authenticateLocalPlayer);
    }

    public static function get isAuthenticated():Boolean {
      return _isAuthenticated;
    }

    public static function get localPlayer():GCLocalPlayer {
      assertIsAuthenticatedTested();
      if (_isAuthenticated) _localPlayer = call(NativeMethods.getLocalPlayer) as GCLocalPlayer;
      return _localPlayer;
    }

    public static function reportAchievement(category:String, value:Number, banner:Boolean = false):void {
      assertIsAuthenticated();
      if (localPlayer != null) call(NativeMethods.reportAchievement, category, value, banner);
    }

    public static function getAchievements():void {
      assertIsAuthenticated();
      if (localPlayer != null) call(NativeMethods.getAchievements);
    }

    public static function getStoredAchievements(key:String):Vector.<GCAchievement> {
      return call(NativeMethods.getStoredAchievements, key) as Vector.<GCAchievement>;
    }

    public static function dispose():void {
      if (extensionContext != null) {
        extensionContext.dispose();
        extensionContext = null;
      }
      localPlayerAuthenticated.removeAll();
      localPlayerNotAuthenticated.removeAll();
      achievementsLoadComplete.removeAll();
      achievementsLoadFailed.removeAll();
      localPlayerAchievementReported.removeAll();
      localPlayerAchievementReportFailed.removeAll();
      initialised = false;
    }

    public static function get isCloudSupported():Boolean {
      init();
      _isCloudSupported = callForBoolean(NativeMethods.isCloudSupported);
      return _isCloudSupported;
    }

    // Stores the text under the key, the empty text too: a key always mirrors what was saved last.
    public static function iCloudStore(key:String, value:String):void {
      if (_isCloudSupported && key != null && key.length > 0 && value != null) call(NativeMethods.iCloudStore, key, value);
    }

    public static function iCloudGetValue(key:String):String {
      if (!_isCloudSupported || key == null || key.length == 0) return null;
      return call(NativeMethods.iCloudGetValue, key) as String;
    }

    public static function iCloudSync():Boolean {
      if (!_isCloudSupported) return false;
      return callForBoolean(NativeMethods.iCloudSync);
    }

    private static function handleStatusEvent(event:StatusEvent):void {
      switch (event.level) {
        case InternalMessages.localPlayerAuthenticated:
          signedIn(true);
          localPlayerAuthenticated.dispatch();
          break;
        case InternalMessages.localPlayerNotAuthenticated:
          signedIn(false);
          localPlayerNotAuthenticated.dispatch();
          break;
        case InternalMessages.notAuthenticated:
          throw new Error(InternalMessages.notAuthenticatedError, 0);
        case InternalMessages.achievementReported:
          localPlayerAchievementReported.dispatch();
          break;
        case InternalMessages.achievementNotReported:
          localPlayerAchievementReportFailed.dispatch();
          break;
        case InternalMessages.loadAchievementsComplete:
          var list:Vector.<GCAchievement> = getStoredAchievements(event.code);
          if (list != null) achievementsLoadComplete.dispatch(list);
          else achievementsLoadFailed.dispatch();
          break;
        case InternalMessages.loadAchievementsFailed:
          achievementsLoadFailed.dispatch();
          break;
      }
    }

    private static function signedIn(authenticated:Boolean):void {
      isAuthenticating = false;
      _isAuthenticated = authenticated;
      _isAuthenticatedTested = true;
    }

    private static function assertIsSupported():void {
      if (!isSupported) throw new Error(InternalMessages.notSupportedError, 0);
    }

    private static function assertIsAuthenticatedTested():void {
      assertIsSupported();
      if (!_isAuthenticatedTested) throw new Error(InternalMessages.authenticationNotAttempted, 0);
    }

    private static function assertIsAuthenticated():void {
      assertIsAuthenticatedTested();
      if (!_isAuthenticated) throw new Error(InternalMessages.notAuthenticatedError, 0);
    }
  }
}
