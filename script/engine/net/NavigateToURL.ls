// Opening a URL in a browser window (navigateToURL), and sending a request whose answer nobody reads
// (sendToURL).
package lumio.net {
  public native function navigateToURL(request:URLRequest, window:String = null):void;
  public native function sendToURL(request:URLRequest):void;
}
