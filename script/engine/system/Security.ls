// The calling content's sandbox: its name, the domains it lets script it, the extra policy files it
// asks for and its exact-domain setting. This player has no host page.
package lumio.system {
  [native(cls="SecurityClass", methods="auto")]
  public final class Security {
    public static const REMOTE:String = "remote";
    public static const LOCAL_WITH_FILE:String = "localWithFile";
    public static const LOCAL_WITH_NETWORK:String = "localWithNetwork";
    public static const LOCAL_TRUSTED:String = "localTrusted";
    public static const APPLICATION:String = "application";

    public function Security() {}

    // "application" for content under the application root, else its realm's sandbox name.
    public static native function get sandboxType():String;
    public static function get pageDomain():String { return null; }
    public static native function get exactSettings():Boolean;
    // SecurityError 2054 once the setting was used.
    public static native function set exactSettings(value:Boolean):void;
    // "*" or host names whose content may script the caller's (ArgumentError 2001 without any;
    // SecurityError 3207 from application content, 2052 for a name holding NUL).
    public static native function allowDomain(...domains):void;
    // As allowDomain, letting http content script https content too.
    public static native function allowInsecureDomain(...domains):void;
    // An extra policy file, fetched when the caller may read data from its URL (TypeError 2007 for
    // null).
    public static native function loadPolicyFile(url:String):void;
    public static function showSettings(panel:String = "default"):void {}

    // Whether this player refuses movies of the legacy script version (nothing it loads is).
    private static var legacyLoadingDisabled:Boolean = false;
    public static function get disableVEX1Loading():Boolean { return legacyLoadingDisabled; }
    // SecurityError 2110 unless the caller may access the stage's owner, which holds version-3 code.
    public static function set disableVEX1Loading(value:Boolean):void {
      _checkMayDisableLegacyLoading();
      legacyLoadingDisabled = value;
    }
    private static native function _checkMayDisableLegacyLoading():void;
  }
}
