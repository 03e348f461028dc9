// Creates workers and lists the running ones.
package lumio.system {
  import lumio.utils.ByteArray;

  public final class WorkerDomain {
    public static const current:WorkerDomain = new WorkerDomain();

    public static native function get isSupported():Boolean;
    // A new worker of the calling worker over a copy of the code bytes (taken at start); null where
    // workers are not supported.
    public native function createWorker(lmv:ByteArray, giveAppPrivileges:Boolean = false):Worker;

    public function listWorkers():Vector.<Worker> {
      var workers:Vector.<Worker> = new Vector.<Worker>();
      for each (var worker:Worker in internalListWorkers()) workers.push(worker);
      return workers;
    }

    private native function internalListWorkers():Array;
  }
}
