// The natives lsrun gives the blocks it runs.
package {
  import lumio.utils.ByteArray;

  // Writes the arguments' string forms, joined by a space, and a line end to standard output.
  public native function trace(...rest):void;
  // A copy of the calling worker's code: for the main program, the last block lsrun was given (a script
  // hands it to WorkerDomain.createWorker to run itself in a worker).
  public native function currentWorkerCode():ByteArray;
}
