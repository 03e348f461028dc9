// The natives lsrun gives the blocks it runs.
package {
  import lumio.utils.ByteArray;

  // A copy of the calling worker's code: for the main program, the last block lsrun was given (a script
  // hands it to WorkerDomain.createWorker to run itself in a worker).
  public native function currentWorkerCode():ByteArray;
}
