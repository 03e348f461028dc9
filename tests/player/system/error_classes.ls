// The error and enumeration classes of the system packages: names, constructor defaults and the text
// forms, and a few constants whose values are easy to get wrong.
package {
  import lumio.display.MovieClip;
  import lumio.errors.PermissionError;
  import lumio.errors.SQLError;
  import lumio.errors.SQLErrorOperation;
  import lumio.errors.StackOverflowError;
  import lumio.permissions.PermissionStatus;
  import lumio.security.RevocationCheckSettings;
  import lumio.system.MessageChannelState;
  import lumio.system.WorkerState;
  import lumio.utils.Endian;

  public class error_classes extends MovieClip {
    public function error_classes() {
      var permission:PermissionError = new PermissionError("no camera", 3800);
      trace(permission.name, permission.errorID, permission, permission is Error);
      var bare:SQLError = new SQLError(SQLErrorOperation.OPEN);
      trace(bare.name, bare.operation, "[" + bare.details + "]", bare.detailID, bare.detailArguments.length, bare);
      var full:SQLError = new SQLError(SQLErrorOperation.ROLLBACK_TO_SAVEPOINT, null, "failed", 3115, 2044, null);
      trace("[" + full.details + "]", full.detailArguments is Array, full.errorID, full);
      trace(new SQLError("execute", "syntax", "bad", 1, 7, ["x"]).detailArguments);
      trace(new StackOverflowError().name, new StackOverflowError("deep", 1023).errorID);
      trace(Endian.BIG_ENDIAN, Endian.LITTLE_ENDIAN, PermissionStatus.ONLY_WHEN_IN_USE,
            RevocationCheckSettings.REQUIRED_IF_AVAILABLE, WorkerState.TERMINATED, MessageChannelState.CLOSING);
    }
  }
}
