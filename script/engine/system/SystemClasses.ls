// The entry script of the engine's API block. Natives make Worker and MessageChannel objects (a worker's
// Worker.current, values received from other workers), so both classes are defined before any script of
// the program runs.
package {
  import lumio.system.MessageChannel;
  import lumio.system.Worker;

  Worker;
  MessageChannel;
}
