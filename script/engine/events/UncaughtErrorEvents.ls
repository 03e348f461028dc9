// The dispatcher of a loader's uncaught errors: an error no script caught is offered here as an
// UncaughtErrorEvent before it is reported.
package lumio.events {
  public class UncaughtErrorEvents extends EventDispatcher {
    public function UncaughtErrorEvents() {
      super();
    }
  }
}
