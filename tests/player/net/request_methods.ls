// A request's method as application content sets it: any token of the method characters is kept as it
// was given; anything else (a blank, a colon, a bar, a parenthesis, a line feed, a letter beyond ASCII) is
// ArgumentError 2004, null TypeError 2007, and a refused value leaves the method as it was. (Content outside the application sends GET and POST alone: sandbox_child.)
package {
  import lumio.display.MovieClip;
  import lumio.net.URLRequest;

  public class request_methods extends MovieClip {
    public function request_methods() {
      var request:URLRequest = new URLRequest("http://127.0.0.1/");
      trace("default", request.method);
      for each (var method:* in ["post", "PUT", "PATCH", "x-custom!#$%&*+.^_`", "M0", "a|b", "G E T", "", "a:b", "(GET)",
                                 "GET\n", "\u00e9", null]) {
        try {
          request.method = method;
          trace(JSON.stringify(method), "kept as", JSON.stringify(request.method));
        } catch (error:Error) {
          trace(JSON.stringify(method), Object(error).constructor, error.errorID, "method stays", request.method);
        }
      }
    }
  }
}
