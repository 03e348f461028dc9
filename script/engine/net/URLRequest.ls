// What a load asks for: the URL and, for posts, the data with its type and headers. Plain fields until
// the URL loading classes grow their native half.
package lumio.net {
  public final class URLRequest {
    public var url:String;
    public var method:String = "GET";
    public var data:Object;
    public var contentType:String;
    public var requestHeaders:Array = [];

    public function URLRequest(url:String = null) {
      this.url = url;
    }
  }
}
