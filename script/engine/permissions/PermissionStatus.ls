// The states of a permission the application asks for.
package lumio.permissions {
  public final class PermissionStatus {
    public static const UNKNOWN:String = "unknown";
    public static const GRANTED:String = "granted";
    public static const DENIED:String = "denied";
    public static const ONLY_WHEN_IN_USE:String = "onlyWhenInUse";
  }
}
