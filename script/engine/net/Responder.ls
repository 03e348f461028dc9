// The pair of functions an asynchronous operation reports to instead of dispatching events: result
// gets the outcome of a success, status the error of a failure.
package lumio.net {
  // What the services that report to a responder call it through.
  public namespace lumio_responder = "lumio:responder";

  public class Responder {
    private var m_result:Function;
    private var m_status:Function;

    public function Responder(result:Function, status:Function = null) {
      m_result = result;
      m_status = status;
    }

    lumio_responder function callResult(value:Object):void {
      if (m_result != null) m_result(value);
    }

    lumio_responder function callStatus(value:Object):void {
      if (m_status != null) m_status(value);
    }
  }
}
