// The names of a worker's states as scripts see them.
package lumio.system {
  public final class WorkerState {
    public static const NEW:String = "new";
    public static const RUNNING:String = "running";
    public static const TERMINATED:String = "terminated";
  }
}
