// One header of an HTTP request or response. A stand-in with the constructor and the two fields until
// the networking classes arrive.
package lumio.net {
  public final class URLRequestHeader {
    public var name:String;
    public var value:String;

    public function URLRequestHeader(name:String = "", value:String = "") {
      this.name = name;
      this.value = value;
    }
  }
}
