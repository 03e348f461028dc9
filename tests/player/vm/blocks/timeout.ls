// A script that spins: the first time out is an error it catches; spinning on, it is ended by the
// second, which no handler sees.
package {
  import lumio.errors.ScriptTimeoutError;

  try {
    while (true) {}
  } catch (e:ScriptTimeoutError) {
    trace(e.name, e.errorID, e.message);
  }
  try {
    while (true) {}
  } catch (e:*) {
    trace("never printed");
  }
}
