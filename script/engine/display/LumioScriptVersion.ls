// The script language versions.
package lumio.display {
  public final class LumioScriptVersion {
    public static const LUMIOSCRIPT2:uint = 2;
    public static const LUMIOSCRIPT3:uint = 3;
  }
}
